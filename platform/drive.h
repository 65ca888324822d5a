// The default drive, as the system keeps it (0 is A:).
#ifndef MORVELIN_PLATFORM_DRIVE_H
#define MORVELIN_PLATFORM_DRIVE_H

#include <stdint.h>

// The 0-based default drive.
uint16_t get_default_drive();

// Makes `drive` (0-based) the default drive when it names one; any other
// number leaves the default as it was. Returns the number of logical drives.
uint16_t select_default_drive(uint8_t drive);

// 0 when `drive` (0-based), which the system has just taken as the default,
// is not there after all: DOSBox takes an unmounted A: or B: as the default
// and then answers for it as for no drive. 1 for any other drive, even one
// that cannot tell its free space or whose root cannot be read.
int16_t drive_is_present(uint8_t drive);

#endif
