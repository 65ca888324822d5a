// A drive's free space on a Linux host: what its root's filesystem says.

#include <stdint.h>
#include <sys/statvfs.h>

#include "../../platform/disk.h"
#include "host_drives.h"

void get_disk_free_space(uint8_t drive_number, DiskFreeInfo* info) {
  *info = DiskFreeInfo{};
  info->sectors_per_cluster = DISK_FREE_UNKNOWN;
  const unsigned drive = drive_number - 1u;
  const DriveTable& table = host_drives();
  struct statvfs status;
  if (drive >= DRIVE_LETTERS || !table.drives[drive].present ||
      statvfs(table.drives[drive].root.c_str(), &status) != 0 || status.f_frsize == 0 || status.f_frsize > UINT32_MAX) {
    return;
  }
  // One "sector" per cluster: the fragment size is the allocation unit.
  info->sectors_per_cluster = 1;
  info->bytes_per_sector = (uint32_t)status.f_frsize;
  info->available_clusters = status.f_bavail;
  info->total_clusters = status.f_blocks;
}
