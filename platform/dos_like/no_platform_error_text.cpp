// DOS's error numbers all have their texts in the table every platform shares.

#include "../all/platform_error_text.h"

const char* platform_error_text(int16_t) { return 0; }
