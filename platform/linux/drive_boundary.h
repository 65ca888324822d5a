// Where the walk of a drive may go, and the one rule of which directories
// it does not read, and which so read as empty, that the walk and the
// reading ahead both keep: the root of another filesystem or mount (which,
// where the kernel tells no mount IDs, the mount table shows), where the
// drive ends quietly; and a directory already open above it (a bind
// mount's cycle), which the report tells as left out.
#ifndef MORVELIN_PLATFORM_LINUX_DRIVE_BOUNDARY_H
#define MORVELIN_PLATFORM_LINUX_DRIVE_BOUNDARY_H

#include <string>

#include "directory_listing.h"
#include "mount_table.h"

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
  // Where the kernel tells no mount IDs, a bind mount of the root's own
  // filesystem shows only here: the mount table's mount points in the
  // drive, as they were when the walk began.
  const ListedMountPoints* listed_mount_points = nullptr;

  bool contains(const FileIdentity& directory) const { return is_on_same_mount(directory, root, mount_ids); }
  bool is_listed_mount_point(const FileIdentity& parent, const char* name) const {
    return mount_ids == MountIds::untold && listed_mount_points != nullptr && listed_mount_points->lists(parent, name);
  }
};

// Where a walk of the drive whose root is the directory `drive_root` (its
// path) may go, when it starts in `start`. Made by the walk, before any
// worker reads ahead of it.
DriveBoundary boundary_of(const FileIdentity& start, const std::string& drive_root);

// Why a directory reads as empty. The root of something else is where the
// drive ends; a directory open above it is one the walk would go round
// forever, or one that a filesystem giving two directories one inode number
// hides, and so a part of the drive the report has to say it left out.
enum class UnreadReason { none, other_root, open_above };

// Why the directory `identity`, the entry `name` of the directory `parent`,
// reads as empty, if it does; `is_open_above(identity)` tells whether the
// same file is open above the place where it was met.
template <class IsOpenAbove>
UnreadReason unread_reason(const DriveBoundary& boundary, const FileIdentity& parent, const char* name,
                           const FileIdentity& identity, IsOpenAbove is_open_above) {
  if (!boundary.contains(identity)) return UnreadReason::other_root;
  // The mount table before a loop: a bind mount of a directory above is
  // where the drive ends, as it is where the kernel tells mount IDs.
  if (boundary.is_listed_mount_point(parent, name)) return UnreadReason::other_root;
  return is_open_above(identity) ? UnreadReason::open_above : UnreadReason::none;
}

template <class IsOpenAbove>
bool reads_as_empty(const DriveBoundary& boundary, const FileIdentity& parent, const char* name,
                    const FileIdentity& identity, IsOpenAbove is_open_above) {
  return unread_reason(boundary, parent, name, identity, is_open_above) != UnreadReason::none;
}

#endif
