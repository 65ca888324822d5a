// The space the files take now, in the detailed report: st_blocks times
// 512 of every file the walk counts, a hard-linked file once, held against
// a reckoning of the test's own from lstat of every file of the tree and
// against du. Sparse files take less than their size, small ones more.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../support/requirement.h"
#include "../support/run_morvelin.h"
#include "../support/run_process.h"
#include "../support/temporary_tree.h"
#include "../support/text_lines.h"
#ifdef MORVELIN_FAULT_FS_PATH
#include "fault_filesystem.h"
#endif

namespace {

const char SPACE_NOW[] = "Space the files take now";

ProcessResult detailed_report_of(const std::string& root) { return run_morvelin_on(root, {"C:", "--detail"}); }

// The space line's number without its separators, or "?" without one.
std::string space_now_of(const std::string& report) {
  std::string number = number_of(report, SPACE_NOW);
  std::string digits;
  for (char character : number) {
    if (character != ',') digits += character;
  }
  return digits;
}

struct Reckoning {
  uint64_t file_bytes = 0;       // st_blocks times 512 of the files, each inode once
  uint64_t directory_bytes = 0;  // of the directories, which du adds and the report does not
};

Reckoning* reckoning_in_progress;
std::set<std::pair<dev_t, ino_t>>* inodes_met;

int reckon_entry(const char*, const struct stat* status, int type, struct FTW*) {
  if (type == FTW_D || type == FTW_DP) {
    reckoning_in_progress->directory_bytes += (uint64_t)status->st_blocks * 512;
  } else if (inodes_met->insert({status->st_dev, status->st_ino}).second) {
    reckoning_in_progress->file_bytes += (uint64_t)status->st_blocks * 512;
  }
  return 0;
}

// What every file below `root` takes, from lstat, without leaving its
// filesystem, as the walk does not.
Reckoning reckon(const std::string& root) {
  Reckoning reckoning;
  std::set<std::pair<dev_t, ino_t>> inodes;
  reckoning_in_progress = &reckoning;
  inodes_met = &inodes;
  EXPECT_EQ(nftw(root.c_str(), reckon_entry, 16, FTW_PHYS | FTW_MOUNT), 0) << root;
  return reckoning;
}

// du's total in bytes of what is below `root`, directories included.
std::string du_total(const std::string& root) {
  ProcessOptions options;
  options.arguments = {"/usr/bin/du", "-s", "-x", "--block-size=1", root};
  const ProcessResult run = run_process(options);
  if (run.status != 0) return "?";
  return run.standard_output.substr(0, run.standard_output.find('\t'));
}

// Files of every kind the walk counts, in `tree` below `walked`: a sparse
// file past 4 GiB with nothing in it, another with one block written far
// into it, files of a few bytes and of none, a file with three names in
// the walk, one whose other name lies outside it, a link and a FIFO.
void fill(TemporaryTree& tree, const std::string& walked) {
  const std::string in = walked + "/";
  tree.directory(walked).directory(in + "sub").directory("outside");
  tree.file(in + "sparse", 5ull << 30);
  tree.file(in + "sparse-with-data", 5ull << 30);
  tree.written(in + "sparse-with-data", 1 << 30, 4096);
  tree.written(in + "small", 0, 3);
  tree.file(in + "empty", 0);
  tree.written(in + "data", 0, 10000);
  tree.hard_link(in + "sub/data-again", in + "data").hard_link(in + "sub/data-once-more", in + "data");
  tree.written(in + "sub/linked-outside", 0, 70000);
  tree.hard_link("outside/other-name", in + "sub/linked-outside");
  tree.symbolic_link(in + "link", "data");
  ASSERT_EQ(mkfifo(tree.path(in + "fifo").c_str(), 0644), 0);
}

void expect_space_reckoned(const std::string& root, const std::string& what) {
  const ProcessResult run = detailed_report_of(root);
  ASSERT_EQ(run.status, 0) << what << ": " << run.standard_error;
  const Reckoning reckoning = reckon(root);
  // The sparse files alone hold more than 10 GiB: a report of sizes
  // instead of blocks would show it.
  EXPECT_LT(reckoning.file_bytes, 1ull << 30) << what;
  EXPECT_EQ(space_now_of(run.standard_output), std::to_string(reckoning.file_bytes)) << what;
  EXPECT_EQ(line_starting(run.standard_output, SPACE_NOW).find("row"), std::string::npos) << what;
  EXPECT_EQ(du_total(root), std::to_string(reckoning.file_bytes + reckoning.directory_bytes)) << what;
}

TEST(AllocatedBytes, EveryFileOnceAsItsFilesystemTellsIt) {
  TemporaryTree tree;
  fill(tree, "walked");
  expect_space_reckoned(tree.path("walked"), "the temporary directory's filesystem");
}

TEST(AllocatedBytes, OnATmpfsOfItsOwn) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  fill(tree, "walked");
  expect_space_reckoned(tree.path("walked"), "tmpfs");
}

// btrfs keeps a file of a few bytes in its metadata, with blocks of its own
// to tell.
TEST(AllocatedBytes, OnBtrfs) {
  REQUIRE_OR_SKIP(TemporaryTree::can_own_filesystem() && access("/dev/loop-control", F_OK) == 0 &&
                      !std::string(MKFS_BTRFS_PATH).empty() && !std::string(MOUNT_PATH).empty(),
                  "needs root, loop devices and btrfs-progs (mkfs.btrfs)");
  TemporaryTree tree;
  const TemporaryFile image("btrfs");
  ASSERT_EQ(truncate(image.path().c_str(), 120 << 20), 0);
  ProcessOptions make;
  make.arguments = {MKFS_BTRFS_PATH, "-q", image.path()};
  ProcessOptions mount;
  mount.arguments = {MOUNT_PATH, "-o", "loop", image.path(), tree.root()};
  const bool mounted = run_process(make).status == 0 && run_process(mount).status == 0;
  if (mounted) {
    fill(tree, "walked");
    expect_space_reckoned(tree.path("walked"), "btrfs");
    umount2(tree.root().c_str(), MNT_DETACH);
  }
  REQUIRE_OR_SKIP(mounted, "needs a kernel that mounts btrfs from a loop device");
}

#ifdef MORVELIN_FAULT_FS_PATH
// An entry that is listed and cannot be looked up counts as a file of 0
// bytes, and so takes none; the rest of the tree's blocks stay known, and
// the report does not fall back on the drive's row.
TEST(AllocatedBytes, AnEntryThatCannotBeLookedUpTakesNone) {
  REQUIRE_FUSE();
  // The filesystem tells ceil(size / 512) blocks of each file: 2 and 2.
  FaultFilesystem filesystem(
      "dir /d\n"
      "file /d/a 1000\n"
      "file /d/io 20000\nstat-error /d/io EIO\n"
      "file /b 513\n");
  const ProcessResult run = detailed_report_of(filesystem.root());
  EXPECT_EQ(run.status, 0) << run.standard_error;
  EXPECT_EQ(line_starting(run.standard_output, SPACE_NOW), "Space the files take now  : 2,048 bytes");
}
#endif

}  // namespace
