// How a host errno becomes the system's error number.
#ifndef MORVELIN_PLATFORM_LINUX_HOST_ERRORS_H
#define MORVELIN_PLATFORM_LINUX_HOST_ERRORS_H

#include <stdint.h>

#include "../hosted/host_error_numbers.h"

// The DOS number of an errno that DOS has a cause for, else the host's own.
int16_t error_number_from_errno(int host_error);

// The host's own number, whatever DOS has: for a cause that must not read
// as DOS's (a drive's root that is not there is no empty directory).
int16_t host_error_number(int host_error);

// Whether `host_error` says the process ran short of something (descriptors,
// memory) rather than anything about the directory it was asked of.
bool is_shortage(int host_error);

#endif
