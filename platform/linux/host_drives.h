// The drive table of this run, read once at start, with the directories
// the command line makes drives.
#ifndef MORVELIN_PLATFORM_LINUX_HOST_DRIVES_H
#define MORVELIN_PLATFORM_LINUX_HOST_DRIVES_H

#include <stdint.h>

#include <string>

#include "drive_table.h"

// From MORVELIN_DRIVES when it is set, else from the mount table, whose
// drives are the mount points that are directories and show their own
// mount. False with a message in `error`, its control characters shown as
// "?", when MORVELIN_DRIVES is malformed or names a path that is not a
// directory, or when the mount table cannot be read or lists no filesystem
// that can be walked.
bool load_host_drives(std::string* error);

const DriveTable& host_drives();

// Makes the directory `root` (an absolute path, its symbolic links
// resolved) a drive for the rest of the run, and returns it (0 is A:): a
// letter no drive has, the last of them; when all 26 are taken, that of the
// drive that holds the directory (Z: when none does), which the directory
// replaces.
uint8_t add_directory_drive(const std::string& root);

#endif
