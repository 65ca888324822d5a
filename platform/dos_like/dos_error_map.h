// How a DOS error code becomes the system's error number.
#ifndef MORVELIN_PLATFORM_DOS_LIKE_DOS_ERROR_MAP_H
#define MORVELIN_PLATFORM_DOS_LIKE_DOS_ERROR_MAP_H

#include <stdint.h>

// Every code above 88 counts as 87.
int16_t error_number_from_dos_code(uint16_t code);

#endif
