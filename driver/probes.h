// Two questions about the machine's state.
#ifndef MORVELIN_DRIVER_PROBES_H
#define MORVELIN_DRIVER_PROBES_H

#include <stdint.h>

// 1 when standard input and standard output are not the same open file.
int16_t output_is_redirected();

// 1 when the drive `letter` (either case) can be made the default drive and
// is there.
// The default drive is the same on return as before.
int16_t drive_is_valid(uint8_t letter);

#endif
