// The walk where real filesystems fail it: bind mounts of the same
// filesystem, entries that cannot be looked up, roots that cannot be
// read, listings that fail or hang part-way. Each case runs with the
// reading ahead (all processors) and without it (one processor).

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../support/run_process.h"
#include "temporary_tree.h"

namespace {

const int PROCESSOR_CHOICES[] = {0, 1};

ProcessResult walk_root(const std::string& root, int processors, ProcessOptions options = {}) {
  options.arguments = {"/usr/bin/timeout", "60", MORVELIN_PATH};
  options.environment.push_back("MORVELIN_DRIVES=C=" + root);
  options.environment.push_back("LC_ALL=C.UTF-8");
  options.processors = processors;
  return run_process(options);
}

// The number in the summary line that starts with `label`.
std::string number_of(const std::string& report, const std::string& label) {
  const size_t line = report.find("\n" + label);
  if (line == std::string::npos) return "?";
  const size_t colon = report.find(':', line);
  const size_t first = report.find_first_not_of(' ', colon + 1);
  return report.substr(first, report.find(' ', first) - first);
}

#define REQUIRE_ROOT_FOR_MOUNTS()                                                      \
  do {                                                                                 \
    if (!TemporaryTree::can_own_filesystem()) {                                        \
      if (getenv("CI") != nullptr) FAIL() << "CI runs as root and must run this test"; \
      GTEST_SKIP() << "needs root, for mounts of the test's own";                      \
    }                                                                                  \
  } while (0)

TEST(WalkFaults, BindMountOfTheSameFilesystemReadsAsEmpty) {
  REQUIRE_ROOT_FOR_MOUNTS();
  for (int processors : PROCESSOR_CHOICES) {
    TemporaryTree tree(true);
    tree.directory("a").file("a/one", 10).file("a/two", 20).directory("a/sub").file("a/sub/three", 30);
    tree.directory("b").directory("c").directory("deeper").directory("deeper/d");
    tree.bind("b", "a").bind("c", "a/sub").bind("deeper/d", "a");
    const ProcessResult run = walk_root(tree.root(), processors);
    EXPECT_EQ(run.status, 0) << run.standard_error;
    // a and a/sub are walked; b, c and deeper/d are mount points, counted
    // with their dot entries and not entered.
    EXPECT_EQ(number_of(run.standard_output, "User file count"), "3") << processors;
    EXPECT_EQ(number_of(run.standard_output, "Disk space used"), "60") << processors;
    EXPECT_EQ(number_of(run.standard_output, "Directory count"), "18") << processors;
  }
}

}  // namespace
