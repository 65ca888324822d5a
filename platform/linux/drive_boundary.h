// Where the walk of a drive may go, and the two rules for a directory it
// does not read, which reads as empty: the root of another filesystem or
// mount, where the drive ends (quietly), and a directory already open above
// it (a bind mount's cycle), which the report tells as left out.
#ifndef MORVELIN_PLATFORM_LINUX_DRIVE_BOUNDARY_H
#define MORVELIN_PLATFORM_LINUX_DRIVE_BOUNDARY_H

#include <stdint.h>
#include <sys/types.h>

#include "directory_listing.h"

// The filesystem and the mount of a drive's root. A directory of another
// filesystem, or of another mount of the same one (a bind mount), is the
// root of something else; so is a btrfs subvolume or snapshot, which has a
// device of its own on the same mount: its inode numbers are its own, so
// hard links could not be told apart across it, and a snapshot's data is
// that of the tree it was taken of, which would be counted again.
struct DriveBoundary {
  dev_t device = 0;
  uint64_t mount = 0;
  bool mount_known = false;  // the kernel tells mount IDs
  bool contains(dev_t other_device, uint64_t other_mount) const {
    return other_device == device && (!mount_known || other_mount == mount);
  }
};

// Where a walk that starts in `start` may go.
inline DriveBoundary boundary_of(const LookedUp& start) {
  return DriveBoundary{start.identity.device, start.mount, start.mount_known};
}

// Why a directory reads as empty. The root of something else is where the
// drive ends; a directory open above it is one the walk would go round
// forever, or one that a filesystem giving two directories one inode number
// hides, and so a part of the drive the report has to say it left out.
enum class UnreadReason { none, other_root, open_above };

// Why the directory `identity`, seen through `mount`, reads as empty, if it
// does; `is_open_above(identity)` tells whether it is open above the place
// where it was met.
template <class IsOpenAbove>
UnreadReason unread_reason(const DriveBoundary& boundary, const FileIdentity& identity, uint64_t mount,
                           IsOpenAbove is_open_above) {
  if (!boundary.contains(identity.device, mount)) return UnreadReason::other_root;
  return is_open_above(identity) ? UnreadReason::open_above : UnreadReason::none;
}

template <class IsOpenAbove>
bool reads_as_empty(const DriveBoundary& boundary, const FileIdentity& identity, uint64_t mount,
                    IsOpenAbove is_open_above) {
  return unread_reason(boundary, identity, mount, is_open_above) != UnreadReason::none;
}

#endif
