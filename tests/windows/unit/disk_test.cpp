#include <gtest/gtest.h>

#include "platform/disk.h"
#include "windows_test_support.h"

namespace {

const uint8_t DRIVE_NUMBER_C = 3;  // 1 is A:

DiskFreeInfo filled_with_garbage() {
  DiskFreeInfo info;
  info.available_clusters = 0x1234;
  info.total_clusters = 0x5678;
  info.bytes_per_sector = 0x9ABC;
  info.sectors_per_cluster = 0xDEF0;
  return info;
}

// The free space in whole clusters, at most what the system says is free
// to this user, and never a cluster less.
TEST(DiskFree, AnswerForC) {
  DiskFreeInfo info = filled_with_garbage();
  get_disk_free_space(DRIVE_NUMBER_C, &info);
  ASSERT_NE(info.sectors_per_cluster, (uint32_t)DISK_FREE_UNKNOWN);
  const uint64_t cluster = (uint64_t)info.sectors_per_cluster * info.bytes_per_sector;
  ASSERT_GE(info.bytes_per_sector, 512u);
  EXPECT_EQ(cluster & (cluster - 1), 0u) << cluster;
  // wine gives every drive 8 sectors of 512 bytes.
  if (under_wine()) {
    EXPECT_EQ(cluster, 4096u);
  }

  ULARGE_INTEGER free_to_caller;
  ULARGE_INTEGER total;
  ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:\\", &free_to_caller, &total, nullptr));
  EXPECT_GT(info.total_clusters, 0u);
  EXPECT_LE(info.available_clusters, info.total_clusters);
  EXPECT_EQ(info.total_clusters, total.QuadPart / cluster);
  // Other processes write to the drive meanwhile: the free space may move
  // a little.
  const uint64_t available = info.available_clusters * cluster;
  const uint64_t slack = 64u << 20;
  EXPECT_LE(available, free_to_caller.QuadPart + slack);
  EXPECT_GE(available + slack, free_to_caller.QuadPart);
}

// A drive that is not there has no answer: the unknown allocation, and
// nothing else filled in.
TEST(DiskFree, NoAnswerForALetterThatNamesNothing) {
  const int unmapped = unmapped_drive();
  ASSERT_GE(unmapped, 0) << "every letter names a drive";
  for (unsigned drive_number : {(unsigned)unmapped + 1, 0u, 27u, 28u, 255u}) {
    DiskFreeInfo info = filled_with_garbage();
    get_disk_free_space((uint8_t)drive_number, &info);
    EXPECT_EQ(info.sectors_per_cluster, (uint32_t)DISK_FREE_UNKNOWN) << drive_number;
    EXPECT_EQ(info.bytes_per_sector, 0u) << drive_number;
    EXPECT_EQ(info.available_clusters, 0u) << drive_number;
    EXPECT_EQ(info.total_clusters, 0u) << drive_number;
  }
}

}  // namespace
