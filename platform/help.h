// What a platform adds to the usage text.
// Part of the platform contract, which contract.h sets out whole.
#ifndef MORVELIN_PLATFORM_HELP_H
#define MORVELIN_PLATFORM_HELP_H

#include <stdint.h>

// Nonzero for a word that asks for the usage text besides one holding "?":
// a host's own form of the request ("-h", "--help"), which is answered
// with status 0, as the host's programs answer it.
int16_t is_help_option(const char* argument);

// The switches of the command line, each in the system's own form: a slash
// switch under DOS and Windows ("/D"), an option on Linux ("-d",
// "--detail"). SWITCH_DOCUMENT is one only where the platform writes
// documents (PLATFORM_WRITES_DOCUMENTS).
enum : int16_t {
  SWITCH_END_OF_OPTIONS = -2,  // every later word is a drive or directory
  SWITCH_UNKNOWN = -1,  // of a switch's form, and none of these
  NO_SWITCH = 0,        // no switch at all: a drive, or a word ignored
  SWITCH_DETAIL = 1,    // the detailed sections after the report
  SWITCH_DOCUMENT = 2,  // the report as one document for scripts
  SWITCH_VERSION = 3,   // the program's name and version, and no report
  SWITCHES,
};

// Which switch `argument` is. (The caller takes a word holding "?" for a
// request for help before it asks.)
int16_t switch_of(const char* argument);

// Written to standard output after the usage text: the switches first.
void print_usage_notes();

// Tells on standard error that `word` is a switch of none of the forms
// above or, when `given_twice`, one given before.
void print_wrong_switch(const char* word, int16_t given_twice);

#endif
