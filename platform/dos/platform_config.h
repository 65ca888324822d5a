// What MS-DOS defines for the system: its find record, paths of up to 79
// characters with backslashes, code page 437, and start-up routines in
// .init_array.
#ifndef MORVELIN_PLATFORM_DOS_PLATFORM_CONFIG_H
#define MORVELIN_PLATFORM_DOS_PLATFORM_CONFIG_H

#include <stdint.h>

#include "../dos_like/dos_find_record.h"
#include "../dos_like/dos_paths.h"

// DOS's programs write text: no document for scripts, and /J is no switch.
#define PLATFORM_WRITES_DOCUMENTS 0

// DOS's own forms, byte for byte: messages, the command line, line ends.
#define PLATFORM_KEEPS_DOS_FORMS 1
#define PLATFORM_WALKS_ELSEWHERE 0  // the core walks the drive here
#define PLATFORM_MESSAGE_PREFIX ""

// The linker script sorts these by priority; the start-up code runs them.
#define PLATFORM_STARTUP_ROUTINE(function, priority)                         \
  __attribute__((used, section(".init_array." #priority))) static void (*const \
      startup_routine_##function)() = function;

#endif
