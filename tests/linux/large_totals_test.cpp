// Totals past 64 bits and averages in the terabytes, on sparse files of a
// tmpfs of the test's own: every number exact, every text whole. The
// expected report is worked out here a second way: the byte counts in
// 128-bit integers, the reals with the x87's own arithmetic.

#include <float.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/requirement.h"
#include "../support/run_morvelin.h"
#include "../support/run_process.h"
#include "../support/temporary_tree.h"
#include "../support/text_lines.h"
#include "../support/x87_reference.h"

namespace {

typedef unsigned __int128 Wide;

uint64_t square_root(Wide value) {
  uint64_t root = 0;
  for (int bit = 63; bit >= 0; --bit) {
    const uint64_t candidate = root | ((uint64_t)1 << bit);
    if ((Wide)candidate * candidate <= value) root = candidate;
  }
  return root;
}

// The report's numbers for files of `sizes` bytes, as the x87 computes the
// reals; the tree's own filesystem has a 4K allocation unit.
std::string expected_report(const std::vector<uint64_t>& sizes, Wide numerator_over_denominator) {
  Wide total = 0;
  for (uint64_t size : sizes) total += size;
  const uint64_t n = sizes.size();
  const uint64_t average = (uint64_t)(total / n);
  const uint64_t deviation = square_root(numerator_over_denominator);
  const float percentage = x87_percentage(deviation, average);
  // The number column is as wide as its longest text, the total here.
  const int width = (int)std::max<size_t>(14, group_thousands(total).size());
  char line[512];
  snprintf(line, sizeof line, "\nDisk space used      :%*s bytes\nAVERAGE FILE SIZE    :%*s \xC2\xB1 %s bytes (\xC2\xB1 %.1f%%)",
           width, group_thousands(total).c_str(), width, group_thousands(average).c_str(), group_thousands(deviation).c_str(),
           (double)percentage);
  std::string report = line;
  for (uint64_t block = 512; block <= 65536; block *= 2) {
    const float blocks = x87_blocks(average, block);
    const uint64_t slack = x87_slack(blocks, block);
    char row[256];
    snprintf(row, sizeof row, "\n%4lu%-8s\t%8.3f\t%10s bytes%17s bytes %s",
             (unsigned long)(block < 1024 ? block : block >> 10), block < 1024 ? " bytes" : "K", (double)blocks,
             group_thousands(slack).c_str(), group_thousands((Wide)n * slack).c_str(), block == 4096 ? "*" : "");
    report += row;
  }
  return report;
}

// The lines of the report that the numbers above make, in order.
std::string numbers_of(const std::string& output) {
  std::string kept;
  size_t at = 0;
  while ((at = output.find('\n', at)) != std::string::npos) {
    const size_t end = output.find('\n', at + 1);
    const std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.rfind("\nDisk space used", 0) == 0 || line.rfind("\nAVERAGE", 0) == 0 ||
        line.find("\t") != std::string::npos) {
      kept += line;
    }
    at = end == std::string::npos ? output.size() : end;
  }
  return kept;
}

ProcessResult run_on(const TemporaryTree& tree) { return run_morvelin_on(tree.root(), {"C:"}); }

static_assert(LDBL_MANT_DIG == 64, "the expected reals come from the x87's arithmetic");

// Averages of 6 TB: block counts of eleven digits, written whole (they did
// not fit the real text's buffer, and showed "(null)").
TEST(LargeTotals, SparseFilesOfSixTerabytes) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  const std::vector<uint64_t> sizes = {6000000000000ull, 6000000000001ull, 6597069766656ull};
  for (size_t i = 0; i < sizes.size(); ++i) tree.file("disk" + std::to_string(i) + ".img", sizes[i]);
  Wide total = 0, squares = 0;
  for (uint64_t size : sizes) total += size, squares += (Wide)size * size;
  const Wide n = sizes.size();
  const ProcessResult run = run_on(tree);
  ASSERT_EQ(run.status, 0) << run.standard_error;
  EXPECT_EQ(numbers_of(run.standard_output), expected_report(sizes, (n * squares - total * total) / (n * (n - 1))));
  EXPECT_NE(run.standard_output.find("\t12107467776.000\t"), std::string::npos) << run.standard_output;
}

// Three files of the largest size a file may have, and an empty one: the
// byte total passes 2^64, the wasted space of a row 2^64 too.
TEST(LargeTotals, SizesAddingUpPast64Bits) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  const uint64_t largest = 0x7FFFFFFFFFFFFFFFull;
  const std::vector<uint64_t> sizes = {largest, largest, largest, 0};
  tree.file("a", largest).file("b", largest).file("c", largest).file("empty", 0);
  const ProcessResult run = run_on(tree);
  ASSERT_EQ(run.status, 0) << run.standard_error;
  // n * S - T^2 = 3 * largest^2 over n * (n - 1) = 12: largest^2 / 4.
  const Wide variance = (Wide)largest * largest / 4;
  EXPECT_EQ(numbers_of(run.standard_output), expected_report(sizes, variance));
  EXPECT_NE(run.standard_output.find("Disk space used      :27,670,116,110,564,327,421 bytes"), std::string::npos)
      << run.standard_output;
}

}  // namespace
