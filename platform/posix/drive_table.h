// The host's drives: each letter names a directory that is its root.
#ifndef MORVELIN_PLATFORM_POSIX_DRIVE_TABLE_H
#define MORVELIN_PLATFORM_POSIX_DRIVE_TABLE_H

#include <stdint.h>
#include <sys/types.h>

#include <string>
#include <vector>

enum : uint8_t { DRIVE_LETTERS = 26, FIRST_MOUNT_DRIVE = 2 /* C: */ };

struct HostDrive {
  bool present;
  std::string root;  // the host path of the drive's root directory
  dev_t device;      // the filesystem of the root, once known
  bool device_known;
};

struct DriveTable {
  HostDrive drives[DRIVE_LETTERS];
};

struct DriveAssignment {
  uint8_t drive;  // 0 is A:
  std::string path;
};

// Reads MORVELIN_DRIVES: L=PATH entries separated by ";". False with a
// message in `error` for a malformed value.
bool parse_drive_list(const std::string& value, std::vector<DriveAssignment>* drives, std::string* error);

// The mount points of the filesystems in /proc/self/mountinfo text that hold
// files, each once, in the order of their paths; kernel and pseudo
// filesystems are left out.
std::vector<std::string> file_mount_points(const std::string& mountinfo);

// C: for "/", D: onwards for the others in order; letters end at Z.
std::vector<DriveAssignment> drives_for_mount_points(const std::vector<std::string>& mount_points);

// The drive whose root is the longest prefix of `directory`, by whole
// components; else the lowest letter present; else C:.
uint8_t drive_holding(const DriveTable& table, const std::string& directory);

#endif
