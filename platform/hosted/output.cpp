// Text into a buffer, by the host C library. Each hosted platform writes the
// standard streams its own way.

#include <stdarg.h>
#include <stdio.h>

#include "../output.h"

int16_t print_to_buffer(char* buffer, uint16_t size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int length = vsnprintf(buffer, size, format, arguments);
  va_end(arguments);
  return length < 0 || length >= size ? -1 : (int16_t)length;
}
