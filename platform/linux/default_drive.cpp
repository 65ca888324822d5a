#include "default_drive.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <unistd.h>

#include "../hosted/safe_text.h"
#include "drive_of_directory.h"

namespace {

uint8_t default_drive = NO_DRIVE;

// The drive holding the current directory, or NO_DRIVE with `message`
// saying so. Even a directory with no path (deleted, or deeper than
// PATH_MAX) is on its drive.
uint8_t drive_of_current_directory(std::string* message) {
  char path[PATH_MAX];
  const bool has_path = getcwd(path, sizeof path) != nullptr;
  const int path_error = errno;
  FileIdentity current{};
  uint8_t drive = drive_of_directory(AT_FDCWD, &current);
  if (drive != NO_DRIVE && has_path && !path_may_lead_to(path, current)) drive = NO_DRIVE;
  if (drive == NO_DRIVE) {
    *message = has_path ? "no drive holds the current directory " + shown_safely(path)
                        : std::string("no drive holds the current directory, which has no path: ") +
                              strerror(path_error);
  }
  return drive;
}

}  // namespace

bool find_host_default_drive(std::string* error) {
  default_drive = drive_of_current_directory(error);
  return default_drive != NO_DRIVE;
}

uint8_t host_default_drive() { return default_drive; }

void set_host_default_drive(uint8_t drive) { default_drive = drive; }
