// Under DOS only a question mark asks for help; the usage text says all
// but the switches.

#include "../../platform/help.h"
#include "../../platform/output.h"
#include "../dos_windows/slash_switches.h"

int16_t is_help_option(const char*) { return 0; }

int16_t switch_of(const char* argument) { return slash_switch_of(argument); }

void print_usage_notes() { print_slash_switch_notes(); }

void print_wrong_switch(const char* word, int16_t given_twice) {
  print_stderr("\n");
  print_stderr_shown(word);
  print_stderr(": %s\n", given_twice ? "Switch given twice" : "Unknown switch");
}
