// What the DOS program, the simulated machine and the Windows program share
// of the command line: switches of a slash and a letter, and the lines that
// list them.
#ifndef MORVELIN_PLATFORM_DOS_WINDOWS_SLASH_SWITCHES_H
#define MORVELIN_PLATFORM_DOS_WINDOWS_SLASH_SWITCHES_H

#include <stdint.h>

// What `argument` is as a switch of a slash and a letter, as switch_of in
// platform/help.h tells it.
int16_t slash_switch_of(const char* argument);

// Writes the switches' lines of the usage text to standard output.
void print_slash_switch_notes();

#endif
