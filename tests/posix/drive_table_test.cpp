#include "platform/posix/drive_table.h"

#include <gtest/gtest.h>

namespace {

std::string letters_and_paths(const std::vector<DriveAssignment>& drives) {
  std::string text;
  for (const DriveAssignment& drive : drives) text += std::string(1, (char)('A' + drive.drive)) + "=" + drive.path + ";";
  return text;
}

TEST(DriveList, ParsesLetterPathEntries) {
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

TEST(MountTable, KeepsFilesystemsThatHoldFilesOnceEachInPathOrder) {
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
      "38 28 0:31 / /srv/fuse rw - fuse.sshfs host: rw\n";
  const std::vector<std::string> expected = {"/", "/boot/efi", "/home", "/mnt/my disk", "/srv/fuse", "/tmp"};
  EXPECT_EQ(file_mount_points(mountinfo), expected);
  EXPECT_EQ(letters_and_paths(drives_for_mount_points(expected)),
            "C=/;D=/boot/efi;E=/home;F=/mnt/my disk;G=/srv/fuse;H=/tmp;");
}

TEST(MountTable, LettersEndAtZ) {
  std::vector<std::string> mount_points = {"/"};
  for (int i = 0; i < 30; ++i) mount_points.push_back("/m" + std::to_string(100 + i));
  const std::vector<DriveAssignment> drives = drives_for_mount_points(mount_points);
  ASSERT_EQ(drives.size(), 24u);
  EXPECT_EQ(drives.back().drive, 25);
  EXPECT_EQ(drives.back().path, "/m122");
}

TEST(DefaultDrive, LongestRootThatHoldsTheDirectoryByWholeComponents) {
  DriveTable table{};
  table.drives[3] = HostDrive{true, "/srv/data", 0, false};
  table.drives[4] = HostDrive{true, "/srv/data/photos", 0, false};
  table.drives[5] = HostDrive{true, "/home", 0, false};
  const struct {
    const char* directory;
    uint8_t drive;
  } cases[] = {
      {"/srv/data", 3},       {"/srv/data/x", 3},     {"/srv/data/photos/2026", 4},
      {"/srv/database", 3},   // not below any root: the lowest letter
      {"/home", 5},           {"/", 3},
  };
  for (const auto& example : cases) EXPECT_EQ(drive_holding(table, example.directory), example.drive) << example.directory;
  table.drives[2] = HostDrive{true, "/", 0, false};
  EXPECT_EQ(drive_holding(table, "/srv/database"), 2);
  EXPECT_EQ(drive_holding(DriveTable{}, "/"), 2);
}

}  // namespace
