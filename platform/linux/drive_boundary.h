// Where the walk of a drive may go, and the two rules for a directory it
// does not read, which reads as empty: the root of another filesystem or
// mount, where the drive ends (quietly), and a directory already open above
// it (a bind mount's cycle), which the report tells as left out.
#ifndef MORVELIN_PLATFORM_LINUX_DRIVE_BOUNDARY_H
#define MORVELIN_PLATFORM_LINUX_DRIVE_BOUNDARY_H

#include <stdint.h>
#include <sys/types.h>

#include "directory_listing.h"

// Where a drive's walk may go: the filesystem and the mount of the drive's
// root. A directory of another filesystem, or of another mount of the same
// one (a bind mount), is the root of something else; so is a btrfs
// subvolume or snapshot, which has a device of its own on the same mount:
// its inode numbers are its own, so hard links could not be told apart
// across it, and a snapshot's data is that of the tree it was taken of,
// which would be counted again.
struct DriveBoundary {
  FileIdentity root{};
  MountIds mount_ids = MountIds::untold;
  bool contains(const FileIdentity& directory) const { return is_on_same_mount(directory, root, mount_ids); }
};

// Where a walk that starts in `start` may go.
inline DriveBoundary boundary_of(const FileIdentity& start) { return DriveBoundary{start, kernel_mount_ids()}; }

// Why a directory reads as empty. The root of something else is where the
// drive ends; a directory open above it is one the walk would go round
// forever, or one that a filesystem giving two directories one inode number
// hides, and so a part of the drive the report has to say it left out.
enum class UnreadReason { none, other_root, open_above };

// Why the directory `identity` reads as empty, if it does;
// `is_open_above(identity)` tells whether the same file is open above the
// place where it was met.
template <class IsOpenAbove>
UnreadReason unread_reason(const DriveBoundary& boundary, const FileIdentity& identity, IsOpenAbove is_open_above) {
  if (!boundary.contains(identity)) return UnreadReason::other_root;
  return is_open_above(identity) ? UnreadReason::open_above : UnreadReason::none;
}

template <class IsOpenAbove>
bool reads_as_empty(const DriveBoundary& boundary, const FileIdentity& identity, IsOpenAbove is_open_above) {
  return unread_reason(boundary, identity, is_open_above) != UnreadReason::none;
}

#endif
