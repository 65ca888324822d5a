// Under DOS only a question mark asks for help, and the usage text says all.

#include "../../platform/help.h"

int16_t is_help_option(const char*) { return 0; }

void print_usage_notes() {}
