// Under DOS only a question mark asks for help; the usage text says all
// but the switches.

#include "../../platform/help.h"
#include "../../platform/output.h"

int16_t is_help_option(const char*) { return 0; }

void print_usage_notes() {
  print_stdout("\t/D adds the exact slack of each block size and the files by size class.\n");
}
