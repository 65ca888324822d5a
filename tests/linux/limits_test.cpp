// The program under the limits that servers, containers and clusters set:
// address space, threads, descriptors, stack. Whatever the limits, the
// report is the complete one, or, where the walk truly cannot go on, a
// message and status 1: never an abort, a signal, or a report that shows
// less than the tree holds.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../support/requirement.h"
#include "../support/run_process.h"
#include "temporary_tree.h"

namespace {

const char CANNOT_GO_ON[] = "morvelin: cannot go on: ";

struct Limit {
  int resource;
  rlim_t value;
};

ProcessResult walk(const TemporaryTree& tree, const std::vector<Limit>& limits, int processors = 0,
                   bool unprivileged = false) {
  ProcessOptions options;
  options.arguments = {"/usr/bin/timeout", "120", MORVELIN_PATH, "C:"};
  options.environment = {"MORVELIN_DRIVES=C=" + tree.root(), "LC_ALL=C.UTF-8"};
  for (const Limit& limit : limits) options.limits.push_back({limit.resource, limit.value});
  options.processors = processors;
  options.unprivileged = unprivileged;
  return run_process(options);
}

// A tree deeper than a small descriptor limit and wide enough for the
// reading ahead to run: every directory holds files of its own sizes, so
// one left out, or read twice, changes the totals.
void build_deep_and_wide(TemporaryTree& tree, int depth) {
  std::string path;
  for (int level = 0; level < depth; ++level) {
    path += (level == 0 ? "" : "/") + std::string("level") + std::to_string(level);
    tree.directory(path).file(path + "/f", (uint64_t)level * 7 + 1);
  }
  for (int branch = 0; branch < 40; ++branch) {
    const std::string directory = "branch" + std::to_string(branch);
    tree.directory(directory).directory(directory + "/inner");
    for (int file = 0; file < 25; ++file) {
      tree.file(directory + "/f" + std::to_string(file), (uint64_t)(branch * 1000 + file));
      tree.file(directory + "/inner/g" + std::to_string(file), (uint64_t)(branch * 31 + file * 3));
    }
  }
}

// The report but for the free space, which the other tests that share the
// temporary directory's filesystem keep changing.
std::string report_of(const ProcessResult& run) {
  std::string report = run.standard_output;
  const size_t line = report.find("\nDisk space available");
  if (line != std::string::npos) report.erase(line, report.find('\n', line + 1) - line);
  return report;
}

// The sanitizers' runtime needs what these limits take away: descriptors
// (UndefinedBehaviorSanitizer probes memory through a pipe), a thread
// (LeakSanitizer's), and terabytes of address space for its shadow.
#ifdef MORVELIN_SANITIZED
#define SKIP_WHEN_SANITIZED() GTEST_SKIP() << "the sanitizers' runtime needs descriptors, threads and address space"
#else
#define SKIP_WHEN_SANITIZED() \
  do {                        \
  } while (0)
#endif

// The report that a run without limits gives, or the message of a walk
// that could not go on; nothing else, and never a signal.
void expect_whole_report_or_message(const ProcessResult& run, const ProcessResult& unlimited, const std::string& what) {
  ASSERT_TRUE(run.status == unlimited.status || run.status == 1)
      << what << ": status " << run.status << "\n" << run.standard_error;
  if (run.status == unlimited.status) {
    EXPECT_EQ(report_of(run), report_of(unlimited)) << what;
    EXPECT_EQ(run.standard_error, unlimited.standard_error) << what;
  } else {
    EXPECT_NE(run.standard_error.find(CANNOT_GO_ON), std::string::npos) << what << ": " << run.standard_error;
    EXPECT_EQ(run.standard_output.find("Disk space used"), std::string::npos) << what << ": a report after all";
  }
}

TEST(Limits, EveryLimitStillGivesTheWholeReport) {
  SKIP_WHEN_SANITIZED();
  TemporaryTree tree;
  build_deep_and_wide(tree, 120);
  const ProcessResult unlimited = walk(tree, {});
  ASSERT_EQ(unlimited.status, 0) << unlimited.standard_error;
  ASSERT_NE(unlimited.standard_output.find("User file count      :         2,120 files"), std::string::npos)
      << unlimited.standard_output;
  const struct {
    const char* what;
    std::vector<Limit> limits;
    int processors;
  } cases[] = {
      {"address space 1 GiB", {{RLIMIT_AS, 1024u << 20}}, 0},
      {"address space 256 MiB", {{RLIMIT_AS, 256u << 20}}, 0},
      {"address space 64 MiB", {{RLIMIT_AS, 64u << 20}}, 0},
      {"address space 24 MiB", {{RLIMIT_AS, 24u << 20}}, 0},
      {"address space 24 MiB, one processor", {{RLIMIT_AS, 24u << 20}}, 1},
      {"descriptors 200", {{RLIMIT_NOFILE, 200}}, 0},
      {"descriptors 64", {{RLIMIT_NOFILE, 64}}, 0},
      {"descriptors 16", {{RLIMIT_NOFILE, 16}}, 0},
      {"descriptors 6", {{RLIMIT_NOFILE, 6}}, 0},
      {"descriptors 16, one processor", {{RLIMIT_NOFILE, 16}}, 1},
      {"stack 256 KiB", {{RLIMIT_STACK, 256u << 10}}, 0},
      {"stack unlimited", {{RLIMIT_STACK, RLIM_INFINITY}}, 0},
      {"address space 48 MiB and 12 descriptors", {{RLIMIT_AS, 48u << 20}, {RLIMIT_NOFILE, 12}}, 0},
  };
  for (const auto& example : cases) {
    const ProcessResult run = walk(tree, example.limits, example.processors);
    EXPECT_EQ(run.status, 0) << example.what << "\n" << run.standard_error;
    EXPECT_EQ(report_of(run), report_of(unlimited)) << example.what;
    EXPECT_EQ(run.standard_error, unlimited.standard_error) << example.what;
  }
}

// Threads are limited per user, and root is exempt: the run is nobody's.
TEST(Limits, NoThreadToSpareReadsWithoutWorkers) {
  SKIP_WHEN_SANITIZED();
  REQUIRE_OR_SKIP(geteuid() == 0, "needs root, to run as a user whose processes can be limited");
  TemporaryTree tree;
  build_deep_and_wide(tree, 30);
  const ProcessResult unlimited = walk(tree, {}, 0, true);
  ASSERT_EQ(unlimited.status, 0);
  // Two are timeout's process and the program's own first thread.
  for (rlim_t threads : {2, 3, 4, 9}) {
    const ProcessResult run = walk(tree, {{RLIMIT_NPROC, threads}}, 0, true);
    EXPECT_EQ(run.status, 0) << threads << " threads\n" << run.standard_error;
    EXPECT_EQ(report_of(run), report_of(unlimited)) << threads << " threads";
  }
}

TEST(Limits, TooFewDescriptorsForAnyWalkEndWithAMessage) {
  SKIP_WHEN_SANITIZED();
  TemporaryTree tree;
  build_deep_and_wide(tree, 5);
  // Standard input, output and error, and one: the root, and no room to
  // open a directory below it.
  const ProcessResult run = walk(tree, {{RLIMIT_NOFILE, 4}});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.standard_error.find(std::string(CANNOT_GO_ON) + "Too many open files\n"), std::string::npos)
      << run.standard_error;
  EXPECT_EQ(run.standard_output.find("Disk space used"), std::string::npos);
}

// A tree as deep as paths go: deeper than a few hundred descriptors can
// hold open, and under address-space limits that leave the walk less stack
// than that might take.
TEST(Limits, DeepestTreeUnderLimits) {
  SKIP_WHEN_SANITIZED();
  TemporaryTree tree;
  int directory = open(tree.root().c_str(), O_RDONLY | O_DIRECTORY);
  for (int level = 0; level < 2100 && directory >= 0; ++level) {
    ASSERT_EQ(mkdirat(directory, "d", 0755), 0);
    close(openat(directory, "file", O_WRONLY | O_CREAT, 0644));
    const int next = openat(directory, "d", O_RDONLY | O_DIRECTORY);
    close(directory);
    directory = next;
  }
  close(directory);
  // The directories below PATH_MAX are read; the first past it is told.
  const ProcessResult unlimited = walk(tree, {});
  ASSERT_EQ(unlimited.status, 2) << unlimited.standard_error;
  ASSERT_NE(unlimited.standard_output.find("User file count      :         2,045 files"), std::string::npos);
  ASSERT_NE(unlimited.standard_error.find(": Path too long\n"), std::string::npos);
  // The walk and the reading ahead hold more directories open than these
  // allow, the reading ahead with workers and without.
  for (rlim_t descriptors : {16, 300, 1000}) {
    for (int processors : {0, 1}) {
      const ProcessResult run = walk(tree, {{RLIMIT_NOFILE, descriptors}}, processors);
      EXPECT_EQ(run.status, 2) << descriptors << " descriptors\n" << run.standard_error;
      EXPECT_EQ(report_of(run), report_of(unlimited)) << descriptors << " descriptors";
      EXPECT_EQ(run.standard_error, unlimited.standard_error) << descriptors << " descriptors";
    }
  }
  for (rlim_t megabytes : {12, 16, 24, 32, 64, 128}) {
    const ProcessResult run = walk(tree, {{RLIMIT_AS, megabytes << 20}});
    expect_whole_report_or_message(run, unlimited, std::to_string(megabytes) + " MiB");
  }
  // With room for the stack it needs, the whole report.
  EXPECT_EQ(report_of(walk(tree, {{RLIMIT_AS, 64u << 20}})), report_of(unlimited));
}

}  // namespace
