// The free space of a filesystem whose free units times their size pass 64
// bits, as the tests' FUSE filesystem answers statfs: exact, whole, and the
// number column as wide as it is.

#include <gtest/gtest.h>

#include <string>

#include "../support/requirement.h"
#include "../support/run_morvelin.h"
#include "../support/run_process.h"
#include "../support/text_lines.h"
#include "fault_filesystem.h"

namespace {

TEST(FreeSpace, PastSixtyFourBitsIsExact) {
  REQUIRE_FUSE();
  const struct {
    const char* space;  // free units, unit size
    const char* used;
    const char* available;
    const char* allocation_unit;
  } cases[] = {
      // 2^62 units of 4K: 2^74 bytes.
      {"4611686018427387904 4096", "Disk space used      :                             7 bytes",
       "Disk space available :18,889,465,931,478,580,854,784 bytes",
       "Allocation unit size :                         4,096 bytes (4K)"},
      // 2^64 - 1 units of 64K, the most statfs can tell in units that size.
      {"18446744073709551615 65536", "Disk space used      :                                7 bytes",
       "Disk space available :1,208,925,819,614,629,174,640,640 bytes",
       "Allocation unit size :                           65,536 bytes (64K)"},
      // Just short of 2^64 bytes, which 64 bits still held.
      {"4503599627370495 4096", "Disk space used      :                         7 bytes",
       "Disk space available :18,446,744,073,709,547,520 bytes",
       "Allocation unit size :                     4,096 bytes (4K)"},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(example.space);
    FaultFilesystem filesystem(std::string("file /seven 7\nspace ") + example.space + "\n");
    const ProcessResult run = run_morvelin_on(filesystem.root(), {"C:"});
    EXPECT_EQ(run.status, 0) << run.standard_error;
    EXPECT_EQ(line_starting(run.standard_output, "Disk space used"), example.used);
    EXPECT_EQ(line_starting(run.standard_output, "Disk space available"), example.available);
    EXPECT_EQ(line_starting(run.standard_output, "Allocation unit size"), example.allocation_unit);
  }
}

}  // namespace
