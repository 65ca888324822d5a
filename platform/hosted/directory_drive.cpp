#include "directory_drive.h"

#include "../drive.h"
#include "platform_config.h"  // PATH_SEPARATOR
#include "safe_text.h"

namespace {

struct DirectoryDrive {
  uint8_t letter = 0;  // 0: none
  std::string directory;
  // What stands for "U:" in a path: the directory without the separator
  // that ends it, so that "U:/share" shows as "/usr/share" and "U:/" as
  // "/" for the root.
  std::string prefix;
};

DirectoryDrive& directory_drive = *new DirectoryDrive;

}  // namespace

void set_directory_drive(uint8_t letter, const std::string& directory) {
  directory_drive.letter = letter;
  directory_drive.directory = shown_safely(directory);
  directory_drive.prefix = directory;
  if (!directory_drive.prefix.empty() && directory_drive.prefix.back() == PATH_SEPARATOR) {
    directory_drive.prefix.pop_back();
  }
}

std::string shown_walk_path(const std::string& path) {
  if (directory_drive.letter == 0 || path.size() < 2 || (uint8_t)path[0] != directory_drive.letter ||
      path[1] != ':') {
    return path;
  }
  return directory_drive.prefix + path.substr(2);
}

const char* directory_of_drive(uint8_t letter) {
  return directory_drive.letter != 0 && letter == directory_drive.letter ? directory_drive.directory.c_str()
                                                                          : nullptr;
}
