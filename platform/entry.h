// The program's own entry point, which the start-up sequence calls with the
// argument count and vector; its result is the exit status.
// Part of the platform contract, which contract.h sets out whole.
#ifndef MORVELIN_PLATFORM_ENTRY_H
#define MORVELIN_PLATFORM_ENTRY_H

#include <stdint.h>

int16_t morvelin_main(int16_t argument_count, char** arguments);

// Nonzero when the command line, read as morvelin_main reads it, asks for
// the report of the current drive: what a platform that has to search for
// that drive needs to know before the run.
int16_t command_line_walks_current_drive(int16_t argument_count, char** arguments);

#endif
