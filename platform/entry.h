// The program's own entry point, which the start-up sequence calls with the
// argument count and vector; its result is the exit status.
#ifndef MORVELIN_PLATFORM_ENTRY_H
#define MORVELIN_PLATFORM_ENTRY_H

#include <stdint.h>

int16_t morvelin_main(int16_t argument_count, char** arguments);

#endif
