// On Linux a drive is a directory of the host: the document names it.

#include "../../platform/document.h"

#include "host_drives.h"

void document_drive_origin(uint8_t letter) {
  const uint8_t drive = (uint8_t)(letter - 'A');
  if (drive < DRIVE_LETTERS && host_drives().drives[drive].present) {
    document_text("directory", host_drives().drives[drive].root.c_str());
  }
}
