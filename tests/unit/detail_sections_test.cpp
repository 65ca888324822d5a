// The text of the detailed sections: the bounds of the size classes as the
// table shows them, and columns that widen for the longest number.

#include "report/detail_sections.h"

#include <string>
#include <vector>

#include "../support/sim_fixture.h"
#include "../support/text_lines.h"
#include "scan/size_profile.h"

namespace {

TEST(DetailSections, SizeClassBoundsInReadableUnits) {
  const struct {
    uint16_t size_class;
    const char* text;
  } cases[] = {
      {0, "0"},          {1, "1"},           {2, "2 - 3"},       {3, "4 - 7"},       {10, "512 - 1023"},
      {11, "1K - 2K"},   {12, "2K - 4K"},    {20, "512K - 1M"},  {21, "1M - 2M"},    {30, "512M - 1G"},
      {31, "1G - 2G"},   {33, "4G - 8G"},    {41, "1T - 2T"},    {51, "1P - 2P"},    {61, "1E - 2E"},
      {63, "4E - 8E"},   {64, "8E - 16E"},
  };
  for (const auto& example : cases) {
    char text[SIZE_CLASS_TEXT_SIZE];
    size_class_text(example.size_class, text);
    EXPECT_STREQ(text, example.text) << example.size_class;
  }
}

// The sections for 2^63 files of 1,500 bytes and one of 2^64 - 1: numbers
// of up to 27 digits, whole in their columns, each column as wide as its
// longest number and its heading above it.
TEST(DetailSections, ColumnsWidenForTheLongestNumber) {
  load_machine("drive C none\n");
  size_profile_start();
  size_profile_add(1500, 0, false);
  SizeProfile profile = size_profile;
  const uint64_t many = (uint64_t)1 << 63;
  for (int row = 0; row < BLOCK_ROWS; ++row) {
    const unsigned __int128 blocks = (unsigned __int128)profile.blocks[row].low * many;
    profile.blocks[row] = {(uint64_t)blocks, (uint64_t)(blocks >> 64)};
    profile.single_block_from[row] *= many;
  }
  profile.class_files[11] = many;
  const unsigned __int128 bytes = (unsigned __int128)1500 * many;
  profile.class_bytes[11] = {(uint64_t)bytes, (uint64_t)(bytes >> 64)};
  ScanTotals totals{};
  totals.file_count = many;
  totals.total_bytes = wide_from_u64(1500);
  totals.total_bytes = wide_multiply(totals.total_bytes, many);
  static DetailFigures figures;
  compute_detail_figures(totals, profile, 4096, &figures);
  print_detail_sections(figures);
  const std::vector<std::string> lines = lines_of(sim_machine().standard_output);
  ASSERT_GE(lines.size(), 20u);
  EXPECT_EQ(lines[2], "Exact slack: the blocks every file takes, from its own size");
  // Blocks of 512 bytes: 3 a file, 36 bytes of their 1,536 slack; of 64K,
  // the space and slack columns' longest numbers, 31 characters.
  EXPECT_EQ(lines[3], "Block Size" + std::string(21, ' ') + "Blocks" + std::string(19, ' ') + "Space (bytes)" +
                          std::string(19, ' ') + "Slack (bytes) Slack %");
  EXPECT_EQ(lines[4], std::string(10 + 1 + 26 + 1 + 31 + 1 + 31 + 8, '='));
  EXPECT_EQ(lines[5],
            " 512 bytes 27,670,116,110,564,327,424  14,167,099,448,608,935,641,088     332,041,393,326,771,929,088     2.3");
  EXPECT_EQ(lines[7],
            "   2K       9,223,372,036,854,775,808  18,889,465,931,478,580,854,784   5,054,407,876,196,417,142,784    26.8");
  EXPECT_EQ(lines[12],
            "  64K       9,223,372,036,854,775,808 604,462,909,807,314,587,353,088 590,627,851,752,032,423,641,088    97.7");
  EXPECT_EQ(lines[8].substr(lines[8].size() - 2), " *");
  EXPECT_EQ(line_starting(sim_machine().standard_output, "Space the files take now"),
            "Space the files take now  : 37,778,931,862,957,161,709,568 bytes (the drive's row above)");
  EXPECT_EQ(line_starting(sim_machine().standard_output, "Size (bytes)"),
            "Size (bytes)" + std::string(21, ' ') + "Files Files% Cumul%" + std::string(26, ' ') + "Bytes Bytes%");
  EXPECT_EQ(line_starting(sim_machine().standard_output, "1K - 2K"),
            "1K - 2K      9,223,372,036,854,775,808  100.0  100.0 13,835,058,055,282,163,712,000  100.0 ##############");
  EXPECT_EQ(lines.back(), "Median byte in            : 1K - 2K");
}

}  // namespace
