#include "drive_of_directory.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "directory_listing.h"
#include "host_drives.h"

namespace {

// A network filesystem answers type and mount from what it holds already,
// so that a server that is down cannot hold up the start.
const int LOOKUP_FLAGS = AT_STATX_DONT_SYNC;

bool identity_of(int directory, const char* path, int flags, FileIdentity* identity) {
  LookedUp found;
  if (!look_up(directory, path, flags | LOOKUP_FLAGS, &found)) return false;
  *identity = found.identity;
  return true;
}

}  // namespace

uint8_t drive_of_directory(int start, FileIdentity* itself) {
  const DriveTable& table = host_drives();
  std::vector<DriveRoot> roots;
  for (uint8_t drive = 0; drive < DRIVE_LETTERS; ++drive) {
    DriveRoot root{drive, {}};
    if (table.drives[drive].present && identity_of(AT_FDCWD, table.drives[drive].root.c_str(), 0, &root.identity)) {
      roots.push_back(root);
    }
  }
  std::vector<FileIdentity> ancestors;
  bool broke_off = true;
  FileIdentity identity;
  // Taken with no lookup: a directory that may not be searched refuses even
  // "." to one, and ".." with it; its mount then tells the drive.
  if (identity_of(start, "", AT_EMPTY_PATH, &identity)) ancestors.push_back(identity);
  int directory = ancestors.empty() ? -1 : openat(start, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  while (directory >= 0) {
    const int parent = openat(directory, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    close(directory);
    directory = parent;
    if (directory < 0 || !identity_of(directory, "", AT_EMPTY_PATH, &identity)) break;
    // The root is its own parent.
    if (is_same_file(ancestors.back(), identity)) {
      broke_off = false;
      break;
    }
    ancestors.push_back(identity);
  }
  if (directory >= 0) close(directory);
  if (!ancestors.empty()) *itself = ancestors.front();
  return drive_holding(roots, ancestors, broke_off, kernel_mount_ids());
}

bool path_may_lead_to(const char* path, const FileIdentity& directory) {
  FileIdentity found;
  if (!identity_of(AT_FDCWD, path, 0, &found)) return errno != ENOENT && errno != ENOTDIR;
  return is_same_file_on_same_mount(found, directory, kernel_mount_ids());
}
