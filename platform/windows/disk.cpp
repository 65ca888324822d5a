// A drive's free space on a Windows host: the bytes free to this user (a
// quota counts), in whole allocation units. For a folder the command line
// named, the free bytes are those of the folder itself (a quota may differ
// from folder to folder), the allocation unit that of the volume holding it.

#include <stdint.h>
#include "windows_api.h"

#include <string>

#include "../../platform/disk.h"
#include "drive_letters.h"
#include "folder_drive.h"

namespace {

// The root of the volume that holds `folder`; `folder` itself when Windows
// cannot tell.
std::wstring volume_root(const std::wstring& folder) {
  std::wstring volume(folder.size() + 2, L'\0');
  if (!GetVolumePathNameW(folder.c_str(), &volume[0], (DWORD)volume.size())) return folder;
  volume.resize(wcslen(volume.c_str()));
  return volume;
}

}  // namespace

void get_disk_free_space(uint8_t drive_number, DiskFreeInfo* info) {
  *info = DiskFreeInfo{};
  info->sectors_per_cluster = DISK_FREE_UNKNOWN;
  const unsigned drive = drive_number - 1u;
  if (drive >= DRIVE_LETTERS) return;
  const std::wstring root = walked_root(drive);
  const std::wstring volume = drive_is_folder(drive) ? volume_root(root) : root;
  ULARGE_INTEGER free_to_caller;
  ULARGE_INTEGER total_bytes;
  DWORD sectors_per_cluster = 0;
  DWORD bytes_per_sector = 0;
  DWORD free_clusters = 0;
  DWORD total_clusters = 0;
  // The cluster counts of the older query stop at 4G clusters' worth on
  // some systems: the byte counts come from the newer one.
  if (!GetDiskFreeSpaceExW(root.c_str(), &free_to_caller, &total_bytes, nullptr) ||
      !GetDiskFreeSpaceW(volume.c_str(), &sectors_per_cluster, &bytes_per_sector, &free_clusters, &total_clusters) ||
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
