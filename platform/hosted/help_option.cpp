// The options a Linux or Windows user tries for help, besides "/?".

#include <string.h>

#include "../../platform/help.h"

int16_t is_help_option(const char* argument) { return strcmp(argument, "-h") == 0 || strcmp(argument, "--help") == 0; }
