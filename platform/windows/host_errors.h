// How a Windows error code becomes the system's error number.
#ifndef MORVELIN_PLATFORM_WINDOWS_HOST_ERRORS_H
#define MORVELIN_PLATFORM_WINDOWS_HOST_ERRORS_H

#include <stdint.h>

#include "../hosted/host_error_numbers.h"

// The DOS number of a code that DOS has a cause for, else the host's own.
int16_t error_number_from_windows(unsigned long code);

// The host's own number, whatever DOS has: for a cause that must not read
// as DOS's (a drive's root that is not there is no empty directory).
int16_t host_error_number(unsigned long code);

#endif
