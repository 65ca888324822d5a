// Under DOS only a question mark asks for help; the usage text says all
// but the switches.

#include "../../platform/help.h"
#include "../dos_windows/slash_switches.h"

int16_t is_help_option(const char*) { return 0; }

void print_usage_notes() { print_slash_switch_notes(); }
