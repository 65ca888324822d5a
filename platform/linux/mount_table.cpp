#include "mount_table.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>

#include "directory_listing.h"
#include "drive_table.h"

const char MOUNT_TABLE[] = "/proc/self/mountinfo";

namespace {

bool is_inside(const std::string& path, const std::string& root) {
  if (root == "/") return path.size() > 1 && path[0] == '/';
  return path.size() > root.size() + 1 && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

// Parents in the order of who they are, so that those of one directory
// stand together.
bool parent_precedes(const FileIdentity& a, const FileIdentity& b) {
  return a.device != b.device ? a.device < b.device : a.inode < b.inode;
}

}  // namespace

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

ListedMountPoints::ListedMountPoints(const std::string& root) {
  std::string text;
  std::string ignored;
  if (!read_mount_table(&text, &ignored)) return;
  for (const Mount& mount : file_mount_points(text)) {
    if (!is_inside(mount.mount_point, root)) continue;
    const size_t slash = mount.mount_point.rfind('/');
    const std::string parent_path = slash == 0 ? "/" : mount.mount_point.substr(0, slash);
    // A parent that cannot be looked up lies where no walk can go either.
    LookedUp parent;
    if (!look_up(AT_FDCWD, parent_path.c_str(), 0, &parent)) continue;
    places_.push_back(Place{parent.identity, mount.mount_point.substr(slash + 1)});
  }
  std::sort(places_.begin(), places_.end(),
            [](const Place& a, const Place& b) { return parent_precedes(a.parent, b.parent); });
}

bool ListedMountPoints::lists(const FileIdentity& parent, const char* name) const {
  auto place = std::lower_bound(places_.begin(), places_.end(), parent,
                                [](const Place& listed, const FileIdentity& wanted) {
                                  return parent_precedes(listed.parent, wanted);
                                });
  for (; place != places_.end() && is_same_file(place->parent, parent); ++place) {
    if (place->name == name) return true;
  }
  return false;
}
