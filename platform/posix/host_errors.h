// How a host errno becomes the system's error number.
#ifndef MORVELIN_PLATFORM_POSIX_HOST_ERRORS_H
#define MORVELIN_PLATFORM_POSIX_HOST_ERRORS_H

#include <stdint.h>

int16_t error_number_from_errno(int host_error);

#endif
