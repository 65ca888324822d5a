#include "../errors.h"

#include <string.h>

#include "../output.h"
#include "platform_error_text.h"

static int16_t current_error_number;

int16_t error_number() { return current_error_number; }

void set_error_number(int16_t number) { current_error_number = number; }

// Each text after the byte of its error number, ended by its NUL: a switch
// over the numbers takes more room than the texts in the DOS program.
static const char MESSAGES[] =
    "\x00" "Error 0\0"
    "\x02" "No such file or directory\0"
    "\x04" "Too many open files\0"
    "\x05" "Permission denied\0"
    "\x06" "Bad file number\0"
    "\x08" "Not enough memory\0"
    "\x0F" "No such device\0"
    "\x11" "Not same device\0"
    "\x13" "Invalid argument\0"
    "\x14" "Arg list too big\0"
    "\x15" "Exec format error\0"
    "\x16" "Cross-device link\0"
    "\x23" "File already exists\0"
    "\x64" "Path too long\0"
    "\x65" "File system loop detected";

static_assert(ERROR_NO_SUCH_FILE == 0x02 && ERROR_NO_SUCH_DEVICE == 0x0F && ERROR_FILE_EXISTS == 0x23 &&
                  ERROR_PATH_TOO_LONG == 0x64 && ERROR_FILESYSTEM_LOOP == 0x65,
              "each message follows its error number's byte");

const char* error_message_text(int16_t number) {
  for (const char* entry = MESSAGES; entry < MESSAGES + sizeof MESSAGES; entry += strlen(entry + 1) + 2) {
    if ((uint8_t)entry[0] == number) return entry + 1;
  }
  const char* text = platform_error_text(number);
  return text != 0 ? text : "Unknown error";
}

void write_error_line(const char* prefix) {
  print_stderr("%s: %s\n", prefix, error_message_text(error_number()));
}
