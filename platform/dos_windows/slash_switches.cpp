// Switches as DOS programs take them, under DOS and Windows alike: a slash
// and a letter, in either case; and their lines in the usage text.

#include "slash_switches.h"

#include "../../platform/help.h"
#include "../../platform/output.h"
#include "platform_config.h"  // PLATFORM_WRITES_DOCUMENTS

int16_t slash_switch_of(const char* argument) {
  if (argument[0] != '/' || argument[1] == '\0') return NO_SWITCH;
  if (argument[2] != '\0') return SWITCH_UNKNOWN;
  if (argument[1] == 'D' || argument[1] == 'd') return SWITCH_DETAIL;
  // Under DOS, which writes no documents, /J stays unknown.
  if (PLATFORM_WRITES_DOCUMENTS && (argument[1] == 'J' || argument[1] == 'j')) return SWITCH_DOCUMENT;
  return SWITCH_UNKNOWN;
}

void print_slash_switch_notes() {
  print_stdout("\t/D adds the exact slack of each block size and the files by size class.\n");
  if (PLATFORM_WRITES_DOCUMENTS) {
    print_stdout("\t/J writes all of the report, /D's sections too, as one JSON document instead.\n");
  }
}
