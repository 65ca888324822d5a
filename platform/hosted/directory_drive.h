// The drive that stands for a directory the command line named, and the
// walk's paths under it as the user sees them: the walk reads "U:/share",
// the user named "/usr" and is shown "/usr/share".
#ifndef MORVELIN_PLATFORM_HOSTED_DIRECTORY_DRIVE_H
#define MORVELIN_PLATFORM_HOSTED_DIRECTORY_DRIVE_H

#include <stdint.h>

#include <string>

// Drive `letter` (A to Z) stands for `directory`, the path that the
// messages and the progress line show for its root, from now on. Set once, before the walk; read from the walk's thread only.
void set_directory_drive(uint8_t letter, const std::string& directory);

// `path`, a path of the walk, with the directory drive's letter and colon
// shown as the directory; any other path as it is.
std::string shown_walk_path(const std::string& path);

#endif
