// The usage text on a Linux host takes the options a Linux user tries, and
// lists the drives with the directories they stand for.

#include <string>

#include "../../platform/help.h"
#include "../../platform/output.h"
#include "host_drives.h"
#include "../hosted/safe_text.h"

int16_t is_help_option(const char* argument) {
  const std::string word = argument;
  return word == "-h" || word == "--help";
}

void print_usage_notes() {
  const DriveTable& table = host_drives();
  print_stdout("\nDrives:\n");
  for (int drive = 0; drive < DRIVE_LETTERS; ++drive) {
    if (table.drives[drive].present) {
      print_stdout("%c:  %s\n", 'A' + drive, shown_safely(table.drives[drive].root).c_str());
    }
  }
}
