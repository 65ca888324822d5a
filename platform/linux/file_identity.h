// Who a file is, and the mount it is seen through: the one identity the
// walk, the reading ahead and the drive table compare. Which part of it a
// comparison means is in its name: the same file (a hard link met again, a
// directory open above), or the same mount (where a drive's walk ends).
#ifndef MORVELIN_PLATFORM_LINUX_FILE_IDENTITY_H
#define MORVELIN_PLATFORM_LINUX_FILE_IDENTITY_H

#include <stdint.h>
#include <sys/types.h>

#include <functional>

struct FileIdentity {
  // Who it is: the same through every mount and every hard link of it.
  dev_t device;
  ino_t inode;
  // The mount it was seen through, where the kernel tells mount IDs: a
  // bind mount shows the same file through another one.
  uint64_t mount;
};

// Whether the kernel tells the mount a file is seen through (statx's
// STATX_MNT_ID, from Linux 5.8 on): a fact about the kernel, the same for
// every file, so no identity carries it.
enum class MountIds { told, untold };

inline bool is_same_file(const FileIdentity& a, const FileIdentity& b) {
  return a.device == b.device && a.inode == b.inode;
}

// One device (a btrfs subvolume on a mount has one of its own) and, where
// the kernel tells mount IDs, one mount.
inline bool is_on_same_mount(const FileIdentity& a, const FileIdentity& b, MountIds mount_ids) {
  return a.device == b.device && (mount_ids == MountIds::untold || a.mount == b.mount);
}

// A directory and a bind mount of it are one file on two mounts.
inline bool is_same_file_on_same_mount(const FileIdentity& a, const FileIdentity& b, MountIds mount_ids) {
  return is_same_file(a, b) && is_on_same_mount(a, b, mount_ids);
}

// For sets of files, such as the hard links met: by who a file is, not by
// the mount it was seen through.
struct SameFileHash {
  size_t operator()(const FileIdentity& identity) const {
    return std::hash<uint64_t>()(((uint64_t)identity.device << 40) ^ (uint64_t)identity.inode);
  }
};
struct SameFile {
  bool operator()(const FileIdentity& a, const FileIdentity& b) const { return is_same_file(a, b); }
};

#endif
