// morvelin-mpi against the faults of the tests' FUSE filesystem: an entry
// that cannot be looked up, a directory that cannot be opened, a listing
// that breaks off part-way (told where morvelin tells it, after all below
// the directory), a directory that repeats an inode above it. The report,
// the directories left out in morvelin's order and the status are
// morvelin's, with any number of processes.

#include <gtest/gtest.h>

#include <string>

#include "../linux/fault_filesystem.h"
#include "run_mpi.h"

namespace {

std::string faulty_tree() {
  std::string description = "dir /big\ndir /big/shut\nfile /big/shut/unseen 9\nopen-error /big/shut EIO\n";
  for (int i = 0; i < 3000; ++i) description += "file /big/f" + std::to_string(i) + " " + std::to_string(i) + "\n";
  description += "dir /big/late\nopen-error /big/late EACCES\n";
  description += "list-error /big 2500 EIO\n";
  description += "dir /a\ndir /a/b\nfile /a/b/x 5\nsame-inode /a/b /\ndir /a/gone\nstat-error /a/gone EIO\n";
  description += "dir /c\nfile /c/y 7\nsame-inode /c /a\n";
  for (int i = 0; i < 12; ++i) {
    const std::string path = "/d" + std::to_string(i);
    description += "dir " + path + "\nfile " + path + "/z 3\ndir " + path + "/shut\nopen-error " + path + "/shut EIO\n";
  }
  return description;
}

TEST(FilesystemFaults, SameReportAsMorvelin) {
  REQUIRE_FUSE();
  FaultFilesystem filesystem(faulty_tree());
  for (const char* detail : {"", "-d"}) {
    std::vector<std::string> words = {"C:"};
    if (*detail != '\0') words.push_back(detail);
    const ProcessResult expected = run_linux_morvelin(filesystem.root(), words);
    ASSERT_EQ(expected.status, 2) << expected.standard_error;
    for (int processes : PROCESS_COUNTS) {
      SCOPED_TRACE(testing::Message() << processes << " processes " << detail);
      const ProcessResult run = run_morvelin_mpi(processes, filesystem.root(), words);
      ASSERT_FALSE(run.timed_out);
      EXPECT_EQ(run.status, expected.status) << run.standard_error;
      EXPECT_EQ(run.standard_output, expected.standard_output);
      EXPECT_EQ(left_out_lines(run.standard_error), left_out_lines(expected.standard_error));
    }
  }
}

}  // namespace
