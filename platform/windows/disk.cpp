// A drive's free space on a Windows host: the bytes free to this user (a
// quota counts), in whole allocation units.

#include <stdint.h>
#include "windows_api.h"

#include "../../platform/disk.h"
#include "drive_letters.h"

void get_disk_free_space(uint8_t drive_number, DiskFreeInfo* info) {
  *info = DiskFreeInfo{};
  info->sectors_per_cluster = DISK_FREE_UNKNOWN;
  const unsigned drive = drive_number - 1u;
  if (drive >= DRIVE_LETTERS) return;
  const std::wstring root = drive_root(drive);
  ULARGE_INTEGER free_to_caller;
  ULARGE_INTEGER total_bytes;
  DWORD sectors_per_cluster = 0;
  DWORD bytes_per_sector = 0;
  DWORD free_clusters = 0;
  DWORD total_clusters = 0;
  // The cluster counts of the older query stop at 4G clusters' worth on
  // some systems: the byte counts come from the newer one.
  if (!GetDiskFreeSpaceExW(root.c_str(), &free_to_caller, &total_bytes, nullptr) ||
      !GetDiskFreeSpaceW(root.c_str(), &sectors_per_cluster, &bytes_per_sector, &free_clusters, &total_clusters) ||
      sectors_per_cluster == 0 || bytes_per_sector == 0 || sectors_per_cluster >= DISK_FREE_UNKNOWN) {
    return;
  }
  const uint64_t cluster = (uint64_t)sectors_per_cluster * bytes_per_sector;
  info->sectors_per_cluster = sectors_per_cluster;
  info->bytes_per_sector = bytes_per_sector;
  // A quota need not end on a cluster; a file takes whole ones.
  info->available_clusters = free_to_caller.QuadPart / cluster;
  info->total_clusters = total_bytes.QuadPart / cluster;
}
