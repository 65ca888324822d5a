// DOS's error numbers are all in the common table.

#include "platform_error_text.h"

const char* platform_error_text(int16_t) { return 0; }
