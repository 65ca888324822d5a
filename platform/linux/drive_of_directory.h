// Which drive of the drive table holds a directory, told by who the
// directory and its ancestors are, not by its path: a path names what is
// mounted on top, which may not be the directory at all.
#ifndef MORVELIN_PLATFORM_LINUX_DRIVE_OF_DIRECTORY_H
#define MORVELIN_PLATFORM_LINUX_DRIVE_OF_DIRECTORY_H

#include <stdint.h>

#include "drive_table.h"

// The drive holding the open directory `directory` (AT_FDCWD for the
// current one), going up from it by ".." (see drive_holding), or NO_DRIVE;
// `itself` is told who the directory is, when it can be looked up.
uint8_t drive_of_directory(int directory, FileIdentity* itself);

// Whether `path` leads to the directory `directory` is: a directory of a
// drive's mount that another mount hides, or that lies below one that is
// hidden, is reached by no walk. A path that cannot be looked up for want
// of permission, say, tells nothing.
bool path_may_lead_to(const char* path, const FileIdentity& directory);

#endif
