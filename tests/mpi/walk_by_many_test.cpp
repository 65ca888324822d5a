// How the work is spread among the processes, and how a walk by many ends:
// with a tree that changes under it, with a process that dies, and with a
// progress line at a terminal.

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "../support/temporary_tree.h"
#include "../support/text_lines.h"
#include "run_mpi.h"

namespace {

// 64 subtrees alike: 8 directories of 40 files each.
void equal_subtrees(TemporaryTree& tree) {
  for (int subtree = 0; subtree < 64; ++subtree) {
    const std::string top = "t" + std::to_string(subtree);
    tree.directory(top);
    for (int directory = 0; directory < 8; ++directory) {
      const std::string path = top + "/d" + std::to_string(directory);
      tree.directory(path);
      for (int file = 0; file < 40; ++file) tree.file(path + "/f" + std::to_string(file), 100);
    }
  }
}

TEST(WalkByMany, SpreadsTheWork) {
  TemporaryTree tree;
  equal_subtrees(tree);
  ProcessOptions options;
  options.environment = {"MORVELIN_TEST_SHARES=1"};
  const ProcessResult run = run_morvelin_mpi(4, tree.root(), {"C:"}, options);
  ASSERT_FALSE(run.timed_out);
  ASSERT_EQ(run.status, 0) << run.standard_error;
  std::vector<unsigned long long> entries;
  for (const std::string& line : lines_of(run.standard_error)) {
    int rank = 0;
    unsigned long long looked_up = 0;
    unsigned long long directories = 0;
    if (sscanf(line.c_str(), "share %d: %llu entries %llu directories", &rank, &looked_up, &directories) == 3) {
      entries.push_back(looked_up);
    }
  }
  ASSERT_EQ(entries.size(), 4u) << run.standard_error;
  unsigned long long all = 0;
  for (unsigned long long share : entries) all += share;
  EXPECT_EQ(all, 64u + 64u * 8 + 64u * 8 * 40);
  for (unsigned long long share : entries) EXPECT_LE(share * 100, all * 35) << run.standard_error;
}

// A background writer makes and removes directories all over the tree
// while four processes walk it: the walk ends, with a report.
TEST(WalkByMany, EndsOnATreeThatChanges) {
  TemporaryTree tree;
  equal_subtrees(tree);
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (unsigned round = 0; !stop; ++round) {
      const std::string path = tree.path("t" + std::to_string(round % 64) + "/churn");
      mkdir(path.c_str(), 0755);
      mkdir((path + "/inner").c_str(), 0755);
      rmdir((path + "/inner").c_str());
      rmdir(path.c_str());
    }
  });
  std::vector<ProcessResult> runs;
  for (int walk = 0; walk < 3; ++walk) runs.push_back(run_morvelin_mpi(4, tree.root(), {"C:"}));
  stop = true;
  writer.join();
  for (const ProcessResult& run : runs) {
    ASSERT_FALSE(run.timed_out);
    EXPECT_TRUE(run.status == 0 || run.status == 2) << run.standard_error;
    EXPECT_NE(run.standard_output.find("User file count      :        20,480 files"), std::string::npos)
        << run.standard_output;
  }
}

// A process that dies mid-walk, however it ends, ends the job: a status
// that is not 0, and no report.
TEST(WalkByMany, AProcessThatDiesEndsTheJobWithoutAReport) {
  TemporaryTree tree;
  equal_subtrees(tree);
  for (const char* end : {"1:20:kill", "2:20:exit", "0:30:kill", "3:1:exit"}) {
    SCOPED_TRACE(end);
    ProcessOptions options;
    options.environment = {std::string("MORVELIN_TEST_END_PROCESS=") + end};
    const ProcessResult run = run_morvelin_mpi(4, tree.root(), {"C:"}, options);
    ASSERT_FALSE(run.timed_out);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.standard_output, "");
  }
}

// At a terminal process 0 shows what all have counted, and clears it
// before the report.
TEST(WalkByMany, ProgressLineAtATerminal) {
  TemporaryTree tree;
  equal_subtrees(tree);
  ProcessOptions terminal;
  terminal.pseudo_terminal = true;
  const ProcessResult run = run_morvelin_mpi(4, tree.root(), {"C:"}, terminal);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.status, 0);
  const std::string& screen = run.terminal;
  const size_t line = screen.find(" directories\x1b[K");
  ASSERT_NE(line, std::string::npos) << screen;
  EXPECT_NE(screen.rfind("C:/  ", line), std::string::npos) << screen;
  EXPECT_NE(screen.find("User file count      :        20,480 files"), std::string::npos) << screen;
  EXPECT_LT(screen.rfind("\r\x1b[K\r"), screen.find("Disk space used"));
}

}  // namespace
