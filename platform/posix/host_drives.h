// The drive table of this run, read once at start.
#ifndef MORVELIN_PLATFORM_POSIX_HOST_DRIVES_H
#define MORVELIN_PLATFORM_POSIX_HOST_DRIVES_H

#include <string>

#include "drive_table.h"

// From MORVELIN_DRIVES when it is set, else from the mount table; the
// default drive is the one holding the current directory. False with a
// message in `error` when MORVELIN_DRIVES is malformed or names a path that
// is not a directory.
bool load_host_drives(std::string* error);

DriveTable& host_drives();

#endif
