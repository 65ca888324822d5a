#include "../errors.h"
#include "../output.h"
#include "platform_error_text.h"

static int16_t current_error_number;

int16_t error_number() { return current_error_number; }

void set_error_number(int16_t number) { current_error_number = number; }

const char* error_message_text(int16_t number) {
  switch (number) {
    case ERROR_NONE: return "Error 0";
    case ERROR_NO_SUCH_FILE: return "No such file or directory";
    case ERROR_TOO_MANY_OPEN_FILES: return "Too many open files";
    case ERROR_PERMISSION_DENIED: return "Permission denied";
    case ERROR_BAD_FILE_NUMBER: return "Bad file number";
    case ERROR_NOT_ENOUGH_MEMORY: return "Not enough memory";
    case ERROR_NO_SUCH_DEVICE: return "No such device";
    case ERROR_NOT_SAME_DEVICE: return "Not same device";
    case ERROR_INVALID_ARGUMENT: return "Invalid argument";
    case ERROR_ARG_LIST_TOO_BIG: return "Arg list too big";
    case ERROR_EXEC_FORMAT: return "Exec format error";
    case ERROR_CROSS_DEVICE_LINK: return "Cross-device link";
    case ERROR_FILE_EXISTS: return "File already exists";
    case ERROR_PATH_TOO_LONG: return "Path too long";
    case ERROR_FILESYSTEM_LOOP: return "File system loop detected";
    default: {
      const char* text = platform_error_text(number);
      return text != 0 ? text : "Unknown error";
    }
  }
}

void write_error_line(const char* prefix) {
  print_stderr("%s: %s\n", prefix, error_message_text(error_number()));
}
