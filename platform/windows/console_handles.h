// Which standard handles are the console: the one test of it, for the
// report's output, the progress line and the handle probe alike.
#ifndef MORVELIN_PLATFORM_WINDOWS_CONSOLE_HANDLES_H
#define MORVELIN_PLATFORM_WINDOWS_CONSOLE_HANDLES_H

#include "windows_api.h"

// A file, a pipe or the null device has no console mode.
inline bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// Someone at the window sees what the walk shows: neither stream redirected.
inline bool input_and_output_are_console() {
  return is_console(GetStdHandle(STD_INPUT_HANDLE)) && is_console(GetStdHandle(STD_OUTPUT_HANDLE));
}

#endif
