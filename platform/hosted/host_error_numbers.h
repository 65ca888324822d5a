// How a host's own error codes take the system's error numbers: above every
// DOS number, so that neither reads as the other.
#ifndef MORVELIN_PLATFORM_HOSTED_HOST_ERROR_NUMBERS_H
#define MORVELIN_PLATFORM_HOSTED_HOST_ERROR_NUMBERS_H

#include <stdint.h>

#include "../../platform/errors.h"

// The host's own causes are numbered from here on: HOST_ERRORS + its code.
enum : int16_t { HOST_ERRORS = 1000 };

// HOST_ERRORS + `code` for a code from 1 to `last`; ERROR_UNKNOWN for none
// (0) or one past what the numbers hold.
inline int16_t numbered_host_error(long long code, long long last) {
  if (code <= 0 || code > last) return ERROR_UNKNOWN;
  return (int16_t)(HOST_ERRORS + code);
}

#endif
