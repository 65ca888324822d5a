// The error number of the last failed operation, and its message texts.
// Part of the platform contract, which contract.h sets out whole.
#ifndef MORVELIN_PLATFORM_ERRORS_H
#define MORVELIN_PLATFORM_ERRORS_H

#include <stdint.h>

enum : int16_t {
  ERROR_UNKNOWN = -1,
  ERROR_NONE = 0,
  ERROR_NO_SUCH_FILE = 2,
  ERROR_TOO_MANY_OPEN_FILES = 4,
  ERROR_PERMISSION_DENIED = 5,
  ERROR_BAD_FILE_NUMBER = 6,
  ERROR_NOT_ENOUGH_MEMORY = 8,
  ERROR_NO_SUCH_DEVICE = 15,
  ERROR_NOT_SAME_DEVICE = 17,
  ERROR_INVALID_ARGUMENT = 19,
  ERROR_ARG_LIST_TOO_BIG = 20,
  ERROR_EXEC_FORMAT = 21,
  ERROR_CROSS_DEVICE_LINK = 22,
  ERROR_FILE_EXISTS = 35,
  // The system's own causes, which no DOS code gives: why the walk left a
  // directory unread.
  ERROR_PATH_TOO_LONG = 100,
  ERROR_FILESYSTEM_LOOP = 101,
};

int16_t error_number();
void set_error_number(int16_t number);

// The message text of `number`; "Unknown error" for one that has none.
const char* error_message_text(int16_t number);

// Writes "<prefix>: <message of the current error number>\n" to standard error.
void write_error_line(const char* prefix);

#endif
