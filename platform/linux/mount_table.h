// The mount table of this process, /proc/self/mountinfo, as the drive
// table and the walk read it.
#ifndef MORVELIN_PLATFORM_LINUX_MOUNT_TABLE_H
#define MORVELIN_PLATFORM_LINUX_MOUNT_TABLE_H

#include <string>

extern const char MOUNT_TABLE[];

// The whole table into `text`; false with a message in `error` that names
// the table when it cannot be read.
bool read_mount_table(std::string* text, std::string* error);

// Whether `path` is a mount point of the mount table, read once when first
// asked: how a kernel that tells no mount IDs shows a bind mount.
bool is_listed_mount_point(const std::string& path);

#endif
