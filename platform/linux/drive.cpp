// The default drive on a Linux host: a letter of the drive table.

#include "../../platform/drive.h"

#include "default_drive.h"
#include "host_drives.h"

uint16_t get_default_drive() { return host_default_drive(); }

uint16_t select_default_drive(uint8_t drive) {
  if (drive < DRIVE_LETTERS && host_drives().drives[drive].present) set_host_default_drive(drive);
  return DRIVE_LETTERS;
}
