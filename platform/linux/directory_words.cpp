// A word of the command line in the form of a path names a directory, whose
// tree is walked as a drive of its own: "/usr", "src/", ".", "..". Any
// other word names a drive by its first byte, so "C:/usr" is a directory
// below the current one, never drive C:.

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "../../platform/drive.h"
#include "../../platform/output.h"
#include "../hosted/directory_drive.h"
#include "host_drives.h"
#include "platform_config.h"

namespace {

bool has_form_of_directory(const char* word) {
  return strchr(word, '/') != nullptr || strcmp(word, ".") == 0 || strcmp(word, "..") == 0;
}

// The directory `word` leads to, what a walk reads: its absolute path with
// every symbolic link resolved. 0, or why there is none that can be read.
int walkable_directory(const char* word, std::string* resolved) {
  char path[PATH_MAX];
  if (realpath(word, path) == nullptr) return errno;
  // Opened as the walk opens its root, so that what it would refuse is
  // told here, before the report begins.
  const int directory = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return errno;
  close(directory);
  *resolved = path;
  return 0;
}

}  // namespace

int16_t directory_drive_of(const char* word, uint8_t* letter) {
  if (!has_form_of_directory(word)) return WORD_NAMES_DRIVE;
  std::string resolved;
  const int failure = walkable_directory(word, &resolved);
  if (failure != 0) {
    print_stderr(PLATFORM_MESSAGE_PREFIX);
    print_stderr_shown(word);
    print_stderr(": %s\n", strerror(failure));
    return WORD_NAMES_NO_WALKABLE_DIRECTORY;
  }
  *letter = (uint8_t)('A' + add_directory_drive(resolved));
  set_directory_drive(*letter, resolved);
  return WORD_NAMES_DIRECTORY;
}
