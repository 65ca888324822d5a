// The usage notes on a Linux host list the drives with the directories they
// stand for.

#include "../../platform/help.h"
#include "../../platform/output.h"
#include "host_drives.h"
#include "../hosted/safe_text.h"

void print_usage_notes() {
  const DriveTable& table = host_drives();
  print_stdout("\nDrives:\n");
  for (int drive = 0; drive < DRIVE_LETTERS; ++drive) {
    if (table.drives[drive].present) {
      print_stdout("%c:  %s\n", 'A' + drive, shown_safely(table.drives[drive].root).c_str());
    }
  }
}
