#include "mount_table.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <unordered_set>

#include "drive_table.h"

const char MOUNT_TABLE[] = "/proc/self/mountinfo";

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
