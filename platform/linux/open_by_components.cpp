#include "open_by_components.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "directory_listing.h"

int open_drive_root(const HostDrive& drive) { return open(drive.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

int open_by_components(const HostDrive& drive, const std::string& directory) {
  int descriptor = open_drive_root(drive);
  size_t start = 3;
  while (descriptor >= 0 && start < directory.size()) {
    size_t end = directory.find('/', start);
    if (end == std::string::npos) end = directory.size();
    const std::string component = directory.substr(start, end - start);
    const int next = component.empty() ? -1 : open_subdirectory(descriptor, component.c_str());
    const int saved = errno;
    close(descriptor);
    errno = component.empty() ? ENOENT : saved;
    descriptor = next;
    start = end + 1;
  }
  return descriptor;
}
