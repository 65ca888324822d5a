// The drive table of this run, read once at start, and the default drive.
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

// Makes the drive that holds the current directory, even one that has no
// path, the default drive: asked for only when the command line names no
// drive. False, with a message in `error` that names the directory (its
// control characters shown as "?"), when no drive holds it.
bool find_host_default_drive(std::string* error);

// Makes the directory `root` (an absolute path, its symbolic links
// resolved) a drive for the rest of the run, and returns it (0 is A:): a
// letter no drive has, the last of them; when all 26 are taken, that of the
// drive that holds the directory (Z: when none does), which the directory
// replaces.
uint8_t add_directory_drive(const std::string& root);

// The default drive (0 is A:), as found or set; NO_DRIVE before and when
// there is none.
uint8_t host_default_drive();
void set_host_default_drive(uint8_t drive);

// Whether `path` is a mount point of the mount table, read once when first
// asked: how a kernel that tells no mount IDs shows a bind mount.
bool is_listed_mount_point(const std::string& path);

#endif
