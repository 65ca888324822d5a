// The default drive: the one a command line that names no drive walks.
#ifndef MORVELIN_PLATFORM_LINUX_DEFAULT_DRIVE_H
#define MORVELIN_PLATFORM_LINUX_DEFAULT_DRIVE_H

#include <stdint.h>

#include <string>

// Makes the drive that holds the current directory, even one that has no
// path, the default drive: asked for only when the command line names no
// drive. False, with a message in `error` that names the directory (its
// control characters shown as "?"), when no drive holds it.
bool find_host_default_drive(std::string* error);

// The default drive (0 is A:), as found or set; NO_DRIVE before and when
// there is none.
uint8_t host_default_drive();
void set_host_default_drive(uint8_t drive);

#endif
