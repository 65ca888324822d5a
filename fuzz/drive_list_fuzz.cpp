// MORVELIN_DRIVES, any bytes: a list or an error, never a crash.

#include <stdint.h>

#include <string>
#include <vector>

#include "platform/linux/drive_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<DriveAssignment> drives;
  std::string error;
  if (parse_drive_list(std::string(reinterpret_cast<const char*>(data), size), &drives, &error)) {
    if (drives.empty()) __builtin_trap();
    for (const DriveAssignment& drive : drives) {
      if (drive.drive >= DRIVE_LETTERS || drive.path.empty()) __builtin_trap();
    }
  } else if (error.empty()) {
    __builtin_trap();
  }
  file_mount_points(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
