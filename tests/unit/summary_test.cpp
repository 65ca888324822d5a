#include "report/summary.h"

#include <string>

#include "../support/sim_fixture.h"
#include "../support/text_lines.h"
#include "platform/output.h"

namespace {

// The summary of five files of 100 bytes in three directories on a drive
// whose free-space query answered `info`.
std::string summary_for(const DiskFreeInfo& info) {
  load_machine("drive C none\n");
  ScanTotals totals{};
  totals.total_bytes = wide_from_u64(500);
  totals.file_count = 5;
  totals.directory_count = 3;
  print_summary(totals, FileSizeStatistics{100, 0, 0.0f}, drive_space_of(info));
  return sim_machine().standard_output;
}

TEST(Summary, FreeSpaceIsTheWholeProductOfClustersAndTheirSize) {
  const struct {
    DiskFreeInfo info;
    const char* available;
    const char* allocation_unit;
  } cases[] = {
      {{(uint64_t)1 << 62, 0, 4096, 1}, "Disk space available :18,889,465,931,478,580,854,784 bytes",
       "Allocation unit size :                         4,096 bytes (4K)"},
      {{UINT64_MAX, 0, 512, 128}, "Disk space available :1,208,925,819,614,629,174,640,640 bytes",
       "Allocation unit size :                           65,536 bytes (64K)"},
      {{10, 20, 512, 4}, "Disk space available :        20,480 bytes",
       "Allocation unit size :         2,048 bytes (2K)"},
      {{1, 1, 1, 1}, "Disk space available :             1 byte", "Allocation unit size :             1 bytes (0K)"},
      {{123, 456, 512, DISK_FREE_UNKNOWN}, "Disk space available :             0 bytes",
       "Allocation unit size :             0 bytes (0K)"},
  };
  for (const auto& example : cases) {
    const std::string summary = summary_for(example.info);
    EXPECT_EQ(line_starting(summary, "Disk space available"), example.available);
    EXPECT_EQ(line_starting(summary, "Allocation unit size"), example.allocation_unit);
  }
}

// The column is as wide as the widest number, so every line keeps to it.
TEST(Summary, WideFreeSpaceWidensTheWholeColumn) {
  const std::string summary = summary_for(DiskFreeInfo{(uint64_t)1 << 62, 0, 4096, 1});
  EXPECT_EQ(line_starting(summary, "Disk space used"), "Disk space used      :                           500 bytes");
  EXPECT_EQ(line_starting(summary, "Total file count"), "Total file count     :                             8 files");
  EXPECT_EQ(line_starting(summary, "AVERAGE FILE SIZE"),
            "AVERAGE FILE SIZE    :                           100 " PLUS_MINUS_TEXT " 0 bytes (" PLUS_MINUS_TEXT " 0.0%)");
}

}  // namespace
