// Switches as DOS programs take them, under DOS and Windows alike: a slash
// and a letter, in either case.

#include "../../platform/help.h"

int16_t switch_of(const char* argument) {
  if (argument[0] != '/' || argument[1] == '\0') return NO_SWITCH;
  if ((argument[1] == 'D' || argument[1] == 'd') && argument[2] == '\0') return SWITCH_DETAIL;
  return SWITCH_UNKNOWN;
}
