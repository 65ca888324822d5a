#include "host_drives.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "../../platform/disk.h"
#include "../../platform/drive.h"
#include "../../platform/help.h"
#include "../../platform/output.h"

namespace {

DriveTable table;
uint8_t current_drive = FIRST_MOUNT_DRIVE;

std::string canonical(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string read_mount_table() {
  std::ifstream file("/proc/self/mountinfo");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

DriveTable& host_drives() { return table; }

bool load_host_drives(std::string* error) {
  table = DriveTable{};
  std::vector<DriveAssignment> drives;
  if (const char* listed = getenv("MORVELIN_DRIVES")) {
    if (!parse_drive_list(listed, &drives, error)) return false;
    for (DriveAssignment& drive : drives) {
      struct stat status;
      if (stat(drive.path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        *error = std::string("MORVELIN_DRIVES: ") + (char)('A' + drive.drive) + "=" + drive.path +
                 " is not a directory";
        return false;
      }
      drive.path = canonical(drive.path);
    }
  } else {
    drives = drives_for_mount_points(file_mount_points(read_mount_table()));
  }
  for (const DriveAssignment& drive : drives) table.drives[drive.drive] = HostDrive{true, drive.path, 0, false};

  char directory[PATH_MAX];
  current_drive = drive_holding(table, getcwd(directory, sizeof directory) != nullptr ? directory : "");
  return true;
}

uint16_t get_default_drive() { return current_drive; }

uint16_t select_default_drive(uint8_t drive) {
  if (drive < DRIVE_LETTERS && table.drives[drive].present) current_drive = drive;
  return DRIVE_LETTERS;
}

void get_disk_free_space(uint8_t drive_number, DiskFreeInfo* info) {
  *info = DiskFreeInfo{};
  info->sectors_per_cluster = DISK_FREE_UNKNOWN;
  const unsigned drive = drive_number - 1u;
  struct statvfs status;
  if (drive >= DRIVE_LETTERS || !table.drives[drive].present || statvfs(table.drives[drive].root.c_str(), &status) != 0 ||
      status.f_frsize == 0 || status.f_frsize > UINT32_MAX) {
    return;
  }
  // One "sector" per cluster: the fragment size is the allocation unit.
  info->sectors_per_cluster = 1;
  info->bytes_per_sector = (uint32_t)status.f_frsize;
  info->available_clusters = status.f_bavail;
  info->total_clusters = status.f_blocks;
}

int16_t is_help_option(const char* argument) {
  const std::string word = argument;
  return word == "-h" || word == "--help";
}

void print_usage_notes() {
  print_stdout("\nDrives:\n");
  for (int drive = 0; drive < DRIVE_LETTERS; ++drive) {
    if (table.drives[drive].present) print_stdout("%c:  %s\n", 'A' + drive, table.drives[drive].root.c_str());
  }
}
