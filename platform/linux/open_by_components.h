// A directory of a drive opened by its path, as the walk names it, from the
// drive's root one component at a time: no symbolic link on the way is
// followed. For a directory whose parent is not open at hand.
#ifndef MORVELIN_PLATFORM_LINUX_OPEN_BY_COMPONENTS_H
#define MORVELIN_PLATFORM_LINUX_OPEN_BY_COMPONENTS_H

#include <string>

#include "drive_table.h"

// The drive's root directory, open for reading; -1 with errno set.
int open_drive_root(const HostDrive& drive);

// `directory` (C:/a/b, below `drive`'s root), open for reading; -1 with
// errno set when it cannot be had, ENOENT for a path with an empty name.
int open_by_components(const HostDrive& drive, const std::string& directory);

#endif
