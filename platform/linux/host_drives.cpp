#include "host_drives.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unordered_set>

#include "directory_listing.h"
#include "../hosted/safe_text.h"

namespace {

const char MOUNT_TABLE[] = "/proc/self/mountinfo";
// A network filesystem answers type and mount from what it holds already,
// so that a server that is down cannot hold up the start.
const int LOOKUP_FLAGS = AT_STATX_DONT_SYNC;

DriveTable table;
uint8_t default_drive = NO_DRIVE;

std::string canonical(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string drive_name(uint8_t drive, const std::string& path) {
  return std::string(1, (char)('A' + drive)) + "=" + path;
}

bool read_mount_table(std::string* text, std::string* error) {
  const int descriptor = open(MOUNT_TABLE, O_RDONLY | O_CLOEXEC);
  int failure = descriptor < 0 ? errno : 0;
  char buffer[16384];
  while (failure == 0) {
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count == 0) break;
    if (count > 0) text->append(buffer, (size_t)count);
    else if (errno != EINTR) failure = errno;
  }
  if (descriptor >= 0) close(descriptor);
  if (failure != 0) {
    *error = std::string("cannot read the mount table ") + MOUNT_TABLE + ": " + strerror(failure);
    return false;
  }
  return true;
}

// Only the top mount on a point can be walked, and only a directory: a
// mount hidden by a later one, on the point or above it, and a file bound
// over a file are listed all the same.
bool is_walkable(const Mount& mount) {
  LookedUp point;
  if (!look_up(AT_FDCWD, mount.mount_point.c_str(), LOOKUP_FLAGS, &point) || !point.is_directory) return false;
  return point.mount_known ? point.mount == mount.id : point.identity.device == mount.device;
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

bool identity_of(int directory, const char* path, int flags, DirectoryIdentity* identity) {
  LookedUp found;
  if (!look_up(directory, path, flags | LOOKUP_FLAGS, &found)) return false;
  *identity = DirectoryIdentity{found.identity.device, found.identity.inode, found.mount, found.mount_known};
  return true;
}

// A directory is found by who it is, not by its path: a path names what is
// mounted on top, which may not be the directory at all. `start` is the
// directory, AT_FDCWD for the current one.
uint8_t drive_by_identity(int start, DirectoryIdentity* current) {
  std::vector<DriveRoot> roots;
  for (uint8_t drive = 0; drive < DRIVE_LETTERS; ++drive) {
    DriveRoot root{drive, {}};
    if (table.drives[drive].present && identity_of(AT_FDCWD, table.drives[drive].root.c_str(), 0, &root.identity)) {
      roots.push_back(root);
    }
  }
  std::vector<DirectoryIdentity> ancestors;
  bool broke_off = true;
  DirectoryIdentity identity;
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
    if (ancestors.back().device == identity.device && ancestors.back().inode == identity.inode) {
      broke_off = false;
      break;
    }
    ancestors.push_back(identity);
  }
  if (directory >= 0) close(directory);
  if (!ancestors.empty()) *current = ancestors.front();
  return drive_holding(roots, ancestors, broke_off);
}

// Whether `path` leads to the directory `current` is: a directory of a
// drive's mount that another mount hides, or that lies below one that is
// hidden, is reached by no walk. A path that cannot be looked up for want
// of permission, say, tells nothing.
bool path_may_lead_to(const char* path, const DirectoryIdentity& current) {
  DirectoryIdentity found;
  if (!identity_of(AT_FDCWD, path, 0, &found)) return errno != ENOENT && errno != ENOTDIR;
  return is_same_directory(found, current);
}

// The drive holding the current directory, or NO_DRIVE with `message`
// saying so. Even a directory with no path (deleted, or deeper than
// PATH_MAX) is on its drive.
uint8_t drive_of_current_directory(std::string* message) {
  char path[PATH_MAX];
  const bool has_path = getcwd(path, sizeof path) != nullptr;
  const int path_error = errno;
  DirectoryIdentity current{};
  uint8_t drive = drive_by_identity(AT_FDCWD, &current);
  if (drive != NO_DRIVE && has_path && !path_may_lead_to(path, current)) drive = NO_DRIVE;
  if (drive == NO_DRIVE) {
    *message = has_path ? "no drive holds the current directory " + shown_safely(path)
                        : std::string("no drive holds the current directory, which has no path: ") +
                              strerror(path_error);
  }
  return drive;
}

}  // namespace

const DriveTable& host_drives() { return table; }

bool is_listed_mount_point(const std::string& path) {
  static const std::unordered_set<std::string> mount_points = [] {
    std::unordered_set<std::string> listed;
    std::string text;
    std::string ignored;
    if (read_mount_table(&text, &ignored)) {
      for (const Mount& mount : file_mount_points(text)) listed.insert(mount.mount_point);
    }
    return listed;
  }();
  return mount_points.count(path) != 0;
}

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
  default_drive = NO_DRIVE;
  return true;
}

bool find_host_default_drive(std::string* error) {
  default_drive = drive_of_current_directory(error);
  return default_drive != NO_DRIVE;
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
    DirectoryIdentity identity{};
    drive = drive_by_identity(directory, &identity);
    close(directory);
  }
  if (drive == NO_DRIVE) drive = DRIVE_LETTERS - 1;
  table.drives[drive] = HostDrive{true, root};
  return drive;
}

uint8_t host_default_drive() { return default_drive; }

void set_host_default_drive(uint8_t drive) { default_drive = drive; }
