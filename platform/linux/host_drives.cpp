#include "host_drives.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../hosted/safe_text.h"
#include "default_drive.h"
#include "directory_listing.h"
#include "drive_of_directory.h"
#include "mount_table.h"

namespace {

// A network filesystem answers type and mount from what it holds already,
// so that a server that is down cannot hold up the start.
const int LOOKUP_FLAGS = AT_STATX_DONT_SYNC;

DriveTable table;

std::string canonical(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string drive_name(uint8_t drive, const std::string& path) {
  return std::string(1, (char)('A' + drive)) + "=" + path;
}

// Only the top mount on a point can be walked, and only a directory: a
// mount hidden by a later one, on the point or above it, and a file bound
// over a file are listed all the same.
bool is_walkable(const Mount& mount) {
  LookedUp point;
  if (!look_up(AT_FDCWD, mount.mount_point.c_str(), LOOKUP_FLAGS, &point) || !point.is_directory) return false;
  return kernel_mount_ids() == MountIds::told ? point.identity.mount == mount.id
                                               : point.identity.device == mount.device;
}

bool mount_table_drives(std::vector<DriveAssignment>* drives, std::string* error) {
  std::string text;
  if (!read_mount_table(&text, error)) return false;
  const std::vector<Mount> mounts = file_mount_points(text);
  if (mounts.empty()) {
    *error = std::string("the mount table ") + MOUNT_TABLE + " lists no filesystem that holds files";
    return false;
  }
  const std::vector<std::string> mount_points = walkable_mount_points(mounts, is_walkable);
  if (mount_points.empty()) {
    *error = std::string("no filesystem in the mount table ") + MOUNT_TABLE +
             " is mounted on a directory that can be reached";
    return false;
  }
  *drives = drives_for_mount_points(mount_points);
  return true;
}

bool listed_drives(const char* listed, std::vector<DriveAssignment>* drives, std::string* error) {
  if (!parse_drive_list(listed, drives, error)) return false;
  for (DriveAssignment& drive : *drives) {
    struct stat status;
    if (stat(drive.path.c_str(), &status) != 0) {
      *error = "MORVELIN_DRIVES: " + drive_name(drive.drive, drive.path) + ": " + strerror(errno);
      return false;
    }
    if (!S_ISDIR(status.st_mode)) {
      *error = "MORVELIN_DRIVES: " + drive_name(drive.drive, drive.path) + " is not a directory";
      return false;
    }
    drive.path = canonical(drive.path);
  }
  return true;
}

}  // namespace

const DriveTable& host_drives() { return table; }

bool load_host_drives(std::string* error) {
  table = DriveTable{};
  std::vector<DriveAssignment> drives;
  const char* listed = getenv("MORVELIN_DRIVES");
  const bool loaded = listed != nullptr ? listed_drives(listed, &drives, error) : mount_table_drives(&drives, error);
  if (!loaded) {
    // The message may quote a path, or the variable, to a terminal.
    *error = shown_safely(*error);
    return false;
  }
  for (const DriveAssignment& drive : drives) table.drives[drive.drive] = HostDrive{true, drive.path};
  // A new table has no default drive until it is found or set.
  set_host_default_drive(NO_DRIVE);
  return true;
}

uint8_t add_directory_drive(const std::string& root) {
  // The last free letter: the mount table's drives take theirs from C: on.
  for (uint8_t drive = DRIVE_LETTERS; drive-- > 0;) {
    if (!table.drives[drive].present) {
      table.drives[drive] = HostDrive{true, root};
      return drive;
    }
  }
  // A run walks one drive: with every letter taken, the directory takes the
  // place of the drive that holds it, whose letter then means the most.
  uint8_t drive = NO_DRIVE;
  const int directory = open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    FileIdentity identity{};
    drive = drive_of_directory(directory, &identity);
    close(directory);
  }
  if (drive == NO_DRIVE) drive = DRIVE_LETTERS - 1;
  table.drives[drive] = HostDrive{true, root};
  return drive;
}
