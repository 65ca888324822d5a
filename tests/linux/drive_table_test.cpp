/*
 * Checks the steps that turn text into drives and pick the drive of a directory, on literal mount
 * tables and file identities rather than the machine's own mounts. One path parses an L=PATH list.
 * The other takes mount table text through file_mount_points, lets a predicate given to
 * walkable_mount_points decide which mounts count, and has drives_for_mount_points hand out
 * letters. The last test gives drive_holding the roots of drives and a directory's ancestors, and
 * expects a drive number or NO_DRIVE.
 */
#include "platform/linux/drive_table.h"

#include <gtest/gtest.h>
#include <sys/sysmacros.h>

namespace {

// Drive numbers count from A as 0, so 2 prints as C. Joining the entries in order lets one string
// comparison check letters, paths, order and count together.
std::string letters_and_paths(const std::vector<DriveAssignment>& drives) {
  std::string text;
  for (const DriveAssignment& drive : drives) text += std::string(1, (char)('A' + drive.drive)) + "=" + drive.path + ";";
  return text;
}

TEST(DriveList, ParsesLetterPathEntries) {
  // A lower-case letter is raised, empty entries between or after semicolons are skipped, and only
  // the first equals sign splits an entry, so D keeps the path "/with=equals sign". A relative
  // path passes through unchanged.
  const struct {
    const char* value;
    const char* drives;
  } cases[] = {
      {"C=/srv/data", "C=/srv/data;"},
      {"C=/srv/data;P=/home/me/photos", "C=/srv/data;P=/home/me/photos;"},
      {"c=/a;;z=/b;", "C=/a;Z=/b;"},
      {"D=/with=equals sign", "D=/with=equals sign;"},
      {"A=relative", "A=relative;"},
  };
  for (const auto& example : cases) {
    std::vector<DriveAssignment> drives;
    std::string error;
    EXPECT_TRUE(parse_drive_list(example.value, &drives, &error)) << example.value << ": " << error;
    EXPECT_EQ(letters_and_paths(drives), example.drives);
  }
}

TEST(DriveList, MalformedValuesAreErrors) {
  // An empty value and a lone semicolon both come to no entries, so they share a message. The last
  // case shows that duplicates are found after the letter is raised: C and c are the same drive.
  const struct {
    const char* value;
    const char* error;
  } cases[] = {
      {"", "MORVELIN_DRIVES names no drive"},
      {";", "MORVELIN_DRIVES names no drive"},
      {"/srv/data", "MORVELIN_DRIVES: '/srv/data' is not L=PATH with L a drive letter"},
      {"CD=/x", "MORVELIN_DRIVES: 'CD=/x' is not L=PATH with L a drive letter"},
      {"1=/x", "MORVELIN_DRIVES: '1=/x' is not L=PATH with L a drive letter"},
      {"C=", "MORVELIN_DRIVES: 'C=' names no path"},
      {"C=/a;c=/b", "MORVELIN_DRIVES: drive C: is named twice"},
  };
  for (const auto& example : cases) {
    std::vector<DriveAssignment> drives;
    std::string error;
    EXPECT_FALSE(parse_drive_list(example.value, &drives, &error)) << example.value;
    EXPECT_EQ(error, example.error);
  }
}

std::vector<std::string> mount_points_of(const std::vector<Mount>& mounts) {
  std::vector<std::string> mount_points;
  for (const Mount& mount : mounts) mount_points.push_back(mount.mount_point);
  return mount_points;
}

// Accepts whatever it is given, so a test using it sees only what the table's own filter and the
// merging of duplicates leave out.
bool every_mount(const Mount&) { return true; }

TEST(MountTable, KeepsFilesystemsThatHoldFilesOnceEachInPathOrder) {
  // The filesystem type follows the lone dash. Type alone does not decide: /tmp is kept while the
  // tmpfs mounts on /dev/shm, /run and /run/user/1000 are not. The two lines for /mnt/my\040disk
  // must become one entry, with the octal escape turned back into a space.
  const std::string mountinfo =
      "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
      "23 28 0:22 / /sys rw,relatime - sysfs sysfs rw\n"
      "24 28 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw\n"
      "26 24 0:24 / /dev/shm rw,relatime - tmpfs tmpfs rw\n"
      "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
      "29 28 0:26 / /run rw - tmpfs tmpfs rw\n"
      "30 29 0:27 / /run/user/1000 rw - tmpfs tmpfs rw\n"
      "31 28 8:1 / /home rw master:2 - ext4 /dev/sda1 rw\n"
      "32 28 0:28 / /tmp rw - tmpfs tmpfs rw\n"
      "33 28 8:2 / /boot/efi rw - vfat /dev/sda2 rw\n"
      "34 28 8:3 / /mnt/my\\040disk rw - ext4 /dev/sda3 rw\n"
      "35 28 8:3 / /mnt/my\\040disk rw - ext4 /dev/sda3 rw\n"
      "36 23 0:29 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
      "37 28 0:30 / /media/usb rw - autofs systemd-1 rw\n"
      "38 28 0:31 / /srv/fuse rw - fuse.sshfs host: rw\n"
      "39 28 0:32 / /mnt/ram rw - ramfs ramfs rw\n"
      "40 28 0:33 / /mnt/hugepages rw - hugetlbfs hugetlbfs rw\n";
  // Path order, not table order: /boot/efi comes before /home here although its line is later.
  // Letters then follow position, starting at C.
  const std::vector<std::string> expected = {"/",         "/boot/efi", "/home", "/mnt/my disk",
                                             "/mnt/ram",  "/srv/fuse", "/tmp"};
  EXPECT_EQ(walkable_mount_points(file_mount_points(mountinfo), every_mount), expected);
  EXPECT_EQ(letters_and_paths(drives_for_mount_points(expected)),
            "C=/;D=/boot/efi;E=/home;F=/mnt/my disk;G=/mnt/ram;H=/srv/fuse;I=/tmp;");
}

TEST(MountTable, EachMountKeepsItsIdAndDevice) {
  // The first ID is 2 to the power 32, which a 32-bit integer would cut to 0. The minor number
  // 1048575 is 2 to the power 20 less 1, so a device packed into too few bits would not compare
  // equal.
  const std::vector<Mount> mounts = file_mount_points(
      "4294967296 1 254:0 / / rw - ext4 /dev/vda rw\n"
      "31 28 259:1048575 / /home rw master:2 - ext4 /dev/nvme0n1p1 rw\n");
  ASSERT_EQ(mounts.size(), 2u);
  EXPECT_EQ(mounts[0].id, 4294967296u);
  EXPECT_EQ(mounts[0].device, makedev(254, 0));
  EXPECT_EQ(mounts[1].id, 31u);
  EXPECT_EQ(mounts[1].device, makedev(259, 1048575));
}

TEST(MountTable, LinesWithoutAnIdOrADeviceAreLeftOut) {
  // Each of the first six lines has one bad field: an ID that is not a number, is negative or
  // exceeds 64 bits, or a device lacking its colon, a numeric minor or its major. Only the /g line
  // is well formed, which also shows that a bad line does not end the parse.
  const std::string mountinfo =
      "x1 1 8:1 / /a rw - ext4 /dev/sda1 rw\n"
      "-2 1 8:1 / /b rw - ext4 /dev/sda1 rw\n"
      "99999999999999999999 1 8:1 / /c rw - ext4 /dev/sda1 rw\n"
      "4 1 8 / /d rw - ext4 /dev/sda1 rw\n"
      "5 1 8:x / /e rw - ext4 /dev/sda1 rw\n"
      "6 1 :1 / /f rw - ext4 /dev/sda1 rw\n"
      "7 1 8:1 / /g rw - ext4 /dev/sda1 rw\n";
  EXPECT_EQ(mount_points_of(file_mount_points(mountinfo)), std::vector<std::string>{"/g"});
}

// Two mounts on one point: only the later one is on top, and the check of
// the filesystem decides which of them shows.
TEST(MountTable, OfMountsOnOnePointTheOneThatIsWalkableIsListedOnce) {
  // Sorted by path this gives /, /a/file, /x, /x. The sort has to be stable: IDs 40 and 41 share a
  // path and must stay in table order, at indexes 2 and 3.
  const std::vector<Mount> mounts = file_mount_points(
      "40 28 0:50 / /x rw - tmpfs tmpfs rw\n"
      "28 1 254:0 / / rw - ext4 /dev/vda rw\n"
      "41 40 0:51 / /x rw - tmpfs tmpfs rw\n"
      "42 28 0:52 / /a/file rw - ext4 /dev/vda rw\n");
  ASSERT_EQ(mounts.size(), 4u);
  EXPECT_EQ(mounts[2].id, 40u) << "the table's order among mounts on one point";
  EXPECT_EQ(mounts[3].id, 41u);
  const std::vector<std::string> top_only = {"/", "/x"};
  // Mount 40 is refused and 41 accepted, so /x is listed on the strength of the later mount.
  EXPECT_EQ(walkable_mount_points(mounts, [](const Mount& mount) { return mount.id != 40 && mount.id != 42; }),
            top_only);
  // Now both mounts on /x are accepted, and the path still appears once.
  EXPECT_EQ(walkable_mount_points(mounts, [](const Mount& mount) { return mount.id != 42; }), top_only);
  EXPECT_EQ(walkable_mount_points(mounts, [](const Mount&) { return false; }), std::vector<std::string>{});
}

TEST(MountTable, LettersEndAtZ) {
  std::vector<std::string> mount_points = {"/"};
  // With "/" this makes 31 mount points for the 24 letters from C to Z. Index 0 gets C, so index
  // 23, which is /m122, gets Z (drive 25), and the other seven get no drive.
  for (int i = 0; i < 30; ++i) mount_points.push_back("/m" + std::to_string(100 + i));
  const std::vector<DriveAssignment> drives = drives_for_mount_points(mount_points);
  ASSERT_EQ(drives.size(), 24u);
  EXPECT_EQ(drives.back().drive, 25);
  EXPECT_EQ(drives.back().path, "/m122");
}

// The inode is the second argument and the mount ID the third; the tables below depend on that
// order.
FileIdentity directory(dev_t device, ino_t inode, uint64_t mount) { return FileIdentity{device, inode, mount}; }

// As a kernel that tells no mount IDs looks it up.
FileIdentity without_mount(dev_t device, ino_t inode) { return FileIdentity{device, inode, 0}; }

// D: and G: are one directory, the root of mount 50; E: is that directory
// again through mount 51, as a bind mount shows it; F: is a directory below
// it on mount 50; H: is a filesystem of its own. The root directory, on
// mount 10, is no drive's. The current directory's ancestors are given from
// itself up. A kernel that tells no mount IDs tells D: from E: by nothing.
TEST(DefaultDrive, IsTheDriveWhoseRootTheWayUpMeetsOnTheDirectorysMount) {
  const FileIdentity root = directory(1, 2, 10);
  // Deliberately not in letter order: drive 6 stands before drive 3 with the same identity, so
  // taking the first match in the list would give the wrong answer.
  const std::vector<DriveRoot> roots = {
      {7, directory(7, 2, 70)}, {6, directory(5, 2, 50)},   {4, directory(5, 2, 51)},
      {3, directory(5, 2, 50)}, {5, directory(5, 900, 50)},
  };
  // broke_off says that the way up stopped before the root directory, so the ancestors are
  // incomplete. The mount of the directory itself may then still name a drive.
  const struct {
    const char* what;
    std::vector<FileIdentity> ancestors;
    bool broke_off;
    uint8_t drive;
    MountIds mount_ids;
  } cases[] = {
      {"the directory is a root", {directory(7, 2, 70), root}, false, 7, MountIds::told},
      {"the nearest root wins", {directory(5, 901, 50), directory(5, 900, 50), directory(5, 2, 50), root}, false, 5,
       MountIds::told},
      {"one directory, two roots: the lower letter", {directory(5, 3, 50), directory(5, 2, 50), root}, false, 3,
       MountIds::told},
      {"one directory through another mount", {directory(5, 3, 51), directory(5, 2, 51), root}, false, 4,
       MountIds::told},
      {"below no root", {directory(1, 5, 10), root}, false, NO_DRIVE, MountIds::told},
      {"on a mount no root is on, mounted over a drive's directory", {directory(8, 2, 80), directory(5, 2, 50), root},
       false, NO_DRIVE, MountIds::told},
      {"on a bind mount of a drive's directory that is no drive", {directory(5, 900, 52), directory(5, 2, 50), root},
       false, NO_DRIVE, MountIds::told},
      {"in a btrfs subvolume on a drive's mount, which its walk reads as empty",
       {directory(6, 256, 50), directory(5, 900, 50), directory(5, 2, 50), root}, false, NO_DRIVE, MountIds::told},
      {"no mount IDs: the filesystem's", {without_mount(5, 901), without_mount(5, 900)}, false, 5, MountIds::untold},
      {"no mount IDs, on another filesystem", {without_mount(8, 2), without_mount(5, 2)}, false, NO_DRIVE,
       MountIds::untold},
      {"no mount IDs: through the bind mount, the lower letter", {without_mount(5, 3), without_mount(5, 2)}, false, 3,
       MountIds::untold},
      {"no way up: the root on its mount", {directory(5, 901, 50)}, true, 3, MountIds::told},
      {"no way up, on a mount no root is on", {directory(5, 901, 99)}, true, NO_DRIVE, MountIds::told},
      {"no way up, no mount IDs: the filesystem's", {without_mount(7, 901)}, true, 7, MountIds::untold},
      {"no way up, but a root below the break", {directory(5, 901, 50), directory(5, 900, 50)}, true, 5,
       MountIds::told},
      {"no way up, after leaving the mount", {directory(5, 901, 51), directory(7, 2, 70)}, true, NO_DRIVE,
       MountIds::told},
      {"not even the directory", {}, true, NO_DRIVE, MountIds::told},
  };
  // Take "the nearest root wins": inode 901 matches no root, inode 900 on mount 50 matches drive
  // 5, and the search ends there, before inode 2 could give drive 3. With the way up broken off
  // after 901 alone, the root of mount 50 answers instead: drives 3 and 6 share it, and the lower
  // number wins.
  for (const auto& example : cases) {
    EXPECT_EQ(drive_holding(roots, example.ancestors, example.broke_off, example.mount_ids), example.drive)
        << example.what;
  }
  EXPECT_EQ(drive_holding({}, {root}, false, MountIds::told), NO_DRIVE) << "no drive at all";
}

}  // namespace
