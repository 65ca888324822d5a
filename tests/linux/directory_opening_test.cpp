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

namespace {

// The threads a run of the walk over `tree` with `workers` starts, told by
// strace: the walk's own, the workers that read ahead of it, and any that
// a sanitizer's runtime starts.
int threads_started(const TemporaryTree& tree, const char* workers) {
  const std::string log = temporary_path("strace");
  ProcessOptions options;
  options.arguments = {"/usr/bin/strace", "-f", "-qq", "-e", "trace=clone,clone3", "-o", log, MORVELIN_PATH, "C:"};
  options.environment = {"MORVELIN_DRIVES=C=" + tree.root(), std::string("MORVELIN_TEST_WORKERS=") + workers,
                         "ASAN_OPTIONS=detect_leaks=0"};
  const ProcessResult run = run_process(options);
  EXPECT_EQ(run.status, 0) << run.standard_error;
  int started = 0;
  for (const std::string& line : lines_of(read_file(log))) {
    if (line.find("clone") != std::string::npos && line.find("resumed") == std::string::npos) ++started;
  }
  unlink(log.c_str());
  return started;
}

}  // namespace

// Workers cost threads, stacks and a start: they start once the walk has
// met enough to read, and never for a drive of a few small directories.
TEST(DirectoryOpening, WorkersStartOnlyWhenThereIsEnoughToRead) {
  REQUIRE_OR_SKIP(access("/usr/bin/strace", X_OK) == 0, "needs strace");
  const struct {
    const char* what;
    void (*make)(TemporaryTree&);
    bool workers;
  } cases[] = {
      {"an empty drive", [](TemporaryTree&) {}, false},
      {"three small directories",
       [](TemporaryTree& tree) { tree.directory("a").file("a/f", 1).directory("b").directory("b/c").file("b/c/g", 2); },
       false},
      // Its first segment leaves more of it to read: reason enough.
      {"one large directory",
       [](TemporaryTree& tree) {
         for (int i = 0; i < 3000; ++i) tree.file("f" + std::to_string(i), 1);
       },
       true},
      // One directory met at each level: workers once the walk has met eight.
      {"a chain twelve deep",
       [](TemporaryTree& tree) {
         std::string chain = "d";
         for (int level = 0; level < 12; ++level, chain += "/d") tree.directory(chain);
       },
       true},
  };
  for (const auto& example : cases) {
    TemporaryTree tree;
    example.make(tree);
    // Without workers, the walk's own thread and the runtime's.
    const int without = threads_started(tree, "0");
    const int threads = threads_started(tree, "3");
    if (example.workers) {
      // The first worker starts the others, and a walk that ends first
      // ends the process before it has started them all.
      EXPECT_GT(threads, without) << example.what;
      EXPECT_LE(threads, without + 3) << example.what;
    } else {
      EXPECT_EQ(threads, without) << example.what;
    }
  }
}
