#include "drive_boundary.h"

#include <memory>
#include <vector>

DriveBoundary boundary_of(const FileIdentity& start, const std::string& drive_root) {
  DriveBoundary boundary;
  boundary.root = start;
  boundary.mount_ids = kernel_mount_ids();
  if (boundary.mount_ids == MountIds::untold) {
    // Never freed, as the reading ahead's scheduler is not: jobs that hold
    // a boundary may outlive its walk on workers still running as the
    // process exits. Only the walk makes boundaries, one for each walk.
    static auto* made = new std::vector<std::unique_ptr<const ListedMountPoints>>;
    made->emplace_back(new ListedMountPoints(drive_root));
    boundary.listed_mount_points = made->back().get();
  }
  return boundary;
}
