// The walk on btrfs: a subvolume or a snapshot sits on the drive's mount
// with a device number of its own, and reads as empty, silently, as a mount
// point does; the walk does not count its files.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../support/report_text.h"
#include "../support/requirement.h"
#include "../support/run_morvelin.h"
#include "../support/run_process.h"
#include "../support/temporary_tree.h"
#include "../support/text_lines.h"

namespace {

const uint64_t IMAGE_SIZE = 120u << 20;  // a little above the least that mkfs.btrfs takes

bool ran(const std::vector<std::string>& arguments) {
  ProcessOptions options;
  options.arguments = arguments;
  return run_process(options).status == 0;
}

// A btrfs filesystem made in an image file and loop-mounted at a tree's
// root in the test's own mount namespace; unmounting it frees its loop
// device, and the image goes with it.
class BtrfsVolume {
 public:
  BtrfsVolume() : image_(temporary_path("btrfs")) {
    mounted_ = TemporaryTree::can_own_filesystem() && truncate(image_.c_str(), (off_t)IMAGE_SIZE) == 0 &&
               ran({MKFS_BTRFS_PATH, "-q", image_}) && ran({MOUNT_PATH, "-o", "loop", image_, tree_.root()});
  }
  ~BtrfsVolume() {
    if (mounted_) umount2(tree_.root().c_str(), MNT_DETACH);
    unlink(image_.c_str());
  }
  BtrfsVolume(const BtrfsVolume&) = delete;
  BtrfsVolume& operator=(const BtrfsVolume&) = delete;

  bool mounted() const { return mounted_; }
  TemporaryTree& tree() { return tree_; }

  bool subvolume(const std::string& relative) {
    return ran({BTRFS_PATH, "-q", "subvolume", "create", tree_.path(relative)});
  }
  // A read-only snapshot of the top-level tree.
  bool snapshot_of_top_level(const std::string& relative) {
    return ran({BTRFS_PATH, "-q", "subvolume", "snapshot", "-r", tree_.root(), tree_.path(relative)});
  }

 private:
  std::string image_;
  TemporaryTree tree_;
  bool mounted_ = false;
};

bool has_btrfs_tools() {
  return !std::string(MKFS_BTRFS_PATH).empty() && !std::string(BTRFS_PATH).empty() &&
         !std::string(MOUNT_PATH).empty();
}

ProcessResult run_morvelin_on(const std::string& root) { return ::run_morvelin_on(root, {"C:"}); }

// The top level holds 6,234 bytes in three files; the subvolume's 70,103
// bytes and the snapshot's copy of the top level are not counted in its
// report. A drive whose root is a subvolume or a snapshot is that tree,
// walked whole; in the snapshot, the subvolume's place is an empty
// directory of yet another device.
TEST(Btrfs, SubvolumesAndSnapshotsReadAsEmptyDirectories) {
  REQUIRE_OR_SKIP(TemporaryTree::can_own_filesystem() && access("/dev/loop-control", F_OK) == 0 && has_btrfs_tools(),
                  "needs root, loop devices and btrfs-progs (mkfs.btrfs, btrfs)");
  BtrfsVolume volume;
  REQUIRE_OR_SKIP(volume.mounted(), "needs a kernel that mounts btrfs from a loop device");
  volume.tree().file("README", 1000).file("notes", 234).directory("docs").file("docs/guide", 5000);
  ASSERT_TRUE(volume.subvolume("projects"));
  volume.tree().file("projects/code", 70000).file("projects/data", 3).directory("projects/old").file("projects/old/x", 100);
  ASSERT_TRUE(volume.snapshot_of_top_level("snapshot"));

  // Each directory counts three times: docs, projects and snapshot on the
  // top level; old in the subvolume; docs and the empty projects in the
  // snapshot.
  const struct {
    std::string root;
    std::string used, directories, user_files, total_files;
  } cases[] = {
      {"", "6,234", "9", "3", "12"},
      {"projects", "70,103", "3", "3", "6"},
      {"snapshot", "6,234", "6", "3", "9"},
  };
  for (const auto& example : cases) {
    const ProcessResult run = run_morvelin_on(example.root.empty() ? volume.tree().root() : volume.tree().path(example.root));
    EXPECT_EQ(run.status, 0) << example.root;
    EXPECT_EQ(run.standard_error, BANNER) << example.root;
    EXPECT_EQ(number_of(run.standard_output, "Disk space used"), example.used) << example.root;
    EXPECT_EQ(number_of(run.standard_output, "Directory count"), example.directories) << example.root;
    EXPECT_EQ(number_of(run.standard_output, "User file count"), example.user_files) << example.root;
    EXPECT_EQ(number_of(run.standard_output, "Total file count"), example.total_files) << example.root;
  }
}

}  // namespace
