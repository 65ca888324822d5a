// How the walk opens what it enters: each directory once, relative to the
// one it lies in, as find first is told which delivered directory the walk
// enters. Opening by path from the drive's root gives the same report, one
// open per level deeper, so only the calls tell the two apart.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "../support/requirement.h"
#include "../support/run_morvelin.h"
#include "../support/run_process.h"
#include "../support/temporary_tree.h"
#include "../support/text_lines.h"

namespace {

struct Opens {
  int of_root = 0;         // the drive's root, by its path
  int of_directories = 0;  // any directory
};

Opens count_opens(const std::string& log, const std::string& root) {
  Opens opens;
  // A call that another thread's interrupts is logged unfinished, its
  // result on a line of its own.
  for (const std::string& line : lines_of(log)) {
    const bool opens_directory = line.find("openat(") != std::string::npos && line.find("O_DIRECTORY") != std::string::npos;
    if (!opens_directory || line.find("= -1") != std::string::npos) continue;
    ++opens.of_directories;
    if (line.find("\"" + root + "\"") != std::string::npos) ++opens.of_root;
  }
  return opens;
}

TEST(DirectoryOpening, EachDirectoryOnceBelowItsParent) {
  REQUIRE_OR_SKIP(access("/usr/bin/strace", X_OK) == 0, "needs strace");
  // A chain twelve deep with a leaf beside every level: 24 directories.
  TemporaryTree tree;
  std::string chain;
  for (int level = 0; level < 12; ++level) {
    chain += (level == 0 ? "" : "/") + std::string("level") + std::to_string(level);
    tree.directory(chain).directory(chain + "-leaf").file(chain + "-leaf/f", 10);
  }
  const int directories = 24;
  // Read by the walk alone, and with workers reading ahead of it.
  for (const char* workers : {"0", "3"}) {
    const TemporaryFile log("strace");
    ProcessOptions options;
    // LeakSanitizer cannot work under strace: the sanitized build checks
    // for leaks elsewhere.
    options.environment = {"MORVELIN_DRIVES=C=" + tree.root(), std::string("MORVELIN_TEST_WORKERS=") + workers,
                           "ASAN_OPTIONS=detect_leaks=0"};
    const ProcessResult run =
        run_morvelin_under({"/usr/bin/strace", "-f", "-qq", "-e", "trace=openat", "-o", log.path()}, {"C:"}, options);
    ASSERT_EQ(run.status, 0) << run.standard_error;
    const Opens opens = count_opens(read_file(log.path()), tree.root());
    // The drive table's check and the walk's start.
    EXPECT_LE(opens.of_root, 2) << workers << " workers";
    EXPECT_GE(opens.of_directories, directories) << workers << " workers";
    EXPECT_LE(opens.of_directories, directories + 2) << workers << " workers";
  }
}

}  // namespace
