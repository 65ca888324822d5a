// What a platform adds to the usage text.
#ifndef MORVELIN_PLATFORM_HELP_H
#define MORVELIN_PLATFORM_HELP_H

#include <stdint.h>

// Nonzero for a word that asks for the usage text besides one holding "?".
int16_t is_help_option(const char* argument);

// Written to standard output after the usage text.
void print_usage_notes();

#endif
