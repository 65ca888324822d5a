// Error numbers that only one platform has: the host's own causes that no
// DOS error code stands for, such as an I/O error or a dropped network mount.
#ifndef MORVELIN_PLATFORM_ALL_PLATFORM_ERROR_TEXT_H
#define MORVELIN_PLATFORM_ALL_PLATFORM_ERROR_TEXT_H

#include <stdint.h>

// The message text of such a number, or null when the platform has none.
const char* platform_error_text(int16_t number);

#endif
