// Formatted output by the project's own formatter: to the standard streams,
// and into text buffers.

#include "../../platform/output.h"

#include <stdarg.h>

#include "format.h"
#include "streams.h"

void print_stdout(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  stream_print(&standard_output, format, arguments);
  va_end(arguments);
}

void print_stderr(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  stream_print(&standard_error, format, arguments);
  va_end(arguments);
}

int16_t print_to_buffer(char* buffer, uint16_t size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int16_t length = format_to_buffer(buffer, size, format, arguments);
  va_end(arguments);
  return length;
}
