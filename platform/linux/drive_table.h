// The host's drives: each letter names a directory that is its root.
#ifndef MORVELIN_PLATFORM_LINUX_DRIVE_TABLE_H
#define MORVELIN_PLATFORM_LINUX_DRIVE_TABLE_H

#include <stdint.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "file_identity.h"

enum : uint8_t { DRIVE_LETTERS = 26, FIRST_MOUNT_DRIVE = 2 /* C: */ };

struct HostDrive {
  bool present;
  std::string root;  // the host path of the drive's root directory
};

struct DriveTable {
  HostDrive drives[DRIVE_LETTERS];
};

struct DriveAssignment {
  uint8_t drive;  // 0 is A:
  std::string path;
};

// Reads MORVELIN_DRIVES: L=PATH entries separated by ";". False with a
// message in `error` for a malformed value.
bool parse_drive_list(const std::string& value, std::vector<DriveAssignment>* drives, std::string* error);

// A mount as /proc/self/mountinfo lists it.
struct Mount {
  uint64_t id;   // the table's first field, which statx gives as stx_mnt_id
  dev_t device;  // MAJOR:MINOR
  std::string mount_point;
};

// The mounts in /proc/self/mountinfo text whose filesystems hold files, in
// the order of their mount points, and of the table among mounts on one
// point; kernel and pseudo filesystems, and all mounted under /dev, /proc,
// /run and /sys, are left out.
std::vector<Mount> file_mount_points(const std::string& mountinfo);

// The mount points of those `mounts` that `is_walkable` accepts, each once,
// in order.
std::vector<std::string> walkable_mount_points(const std::vector<Mount>& mounts,
                                               const std::function<bool(const Mount&)>& is_walkable);

// C: for "/", D: onwards for the others in order; letters end at Z.
std::vector<DriveAssignment> drives_for_mount_points(const std::vector<std::string>& mount_points);

// A drive's root directory, as its filesystem knows it, whatever its path.
struct DriveRoot {
  uint8_t drive;
  FileIdentity identity;
};

enum : uint8_t { NO_DRIVE = 0xFF };

// The drive holding a directory, told by its `ancestors`: the directory
// itself, its parent and on as ".." leads, all the way to the root unless
// the way up `broke_off`. It is the drive whose root is the nearest of them
// (is_same_file_on_same_mount; of roots that are one and the same
// directory, the lowest letter), if the way up meets that root before it
// leaves the directory's mount: a drive's walk never leaves its root's
// mount, so a directory on a mount that no drive's root is on (one hidden
// under a later mount, say) is on no drive. When the way up broke off on
// the directory's mount, the drive whose root is on that mount. Else
// NO_DRIVE. Mounts are told apart as far as `mount_ids` allows.
uint8_t drive_holding(const std::vector<DriveRoot>& roots, const std::vector<FileIdentity>& ancestors,
                      bool broke_off, MountIds mount_ids);

#endif
