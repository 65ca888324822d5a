// The Windows API for this platform's files. Four of Windows' error code
// macros have the names of the system's own error numbers, with other
// values: the codes this platform reads are kept under names of their own,
// and the macros are then undone, so that a file may see both.
#ifndef MORVELIN_PLATFORM_WINDOWS_WINDOWS_API_H
#define MORVELIN_PLATFORM_WINDOWS_WINDOWS_API_H

#include <windows.h>

enum : unsigned long {
  WINDOWS_TOO_MANY_OPEN_FILES = ERROR_TOO_MANY_OPEN_FILES,
  WINDOWS_NOT_ENOUGH_MEMORY = ERROR_NOT_ENOUGH_MEMORY,
  WINDOWS_NOT_SAME_DEVICE = ERROR_NOT_SAME_DEVICE,
};

#undef ERROR_TOO_MANY_OPEN_FILES
#undef ERROR_NOT_ENOUGH_MEMORY
#undef ERROR_NOT_SAME_DEVICE
#undef ERROR_FILE_EXISTS

#endif
