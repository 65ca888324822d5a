// Standard output and standard error on the host. Standard output is
// buffered unless it is a terminal; anything pending on the progress line is
// painted first, so that neither overtakes the other on the screen.

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "../../platform/heap.h"
#include "../../platform/output.h"
#include "progress_line.h"

namespace {

std::string format_text(const char* format, va_list arguments) {
  va_list copy;
  va_copy(copy, arguments);
  const int length = vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? (size_t)length : 0, '\0');
  if (length > 0) vsnprintf(&text[0], text.size() + 1, format, arguments);
  return text;
}

void write_stream(FILE* stream, const std::string& text) {
  progress_line_flush();
  fwrite(text.data(), 1, text.size(), stream);
  if (isatty(fileno(stream))) progress_line_follow(text.data(), text.size());
}

}  // namespace

void print_stdout(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  write_stream(stdout, format_text(format, arguments));
  va_end(arguments);
}

void print_stderr(const char* format, ...) {
  fflush(stdout);
  va_list arguments;
  va_start(arguments, format);
  write_stream(stderr, format_text(format, arguments));
  va_end(arguments);
}

int16_t print_to_buffer(char* buffer, uint16_t size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int length = vsnprintf(buffer, size, format, arguments);
  va_end(arguments);
  return length < 0 || length >= size ? -1 : (int16_t)length;
}

void* heap_allocate(uint16_t size) { return malloc(size); }

void heap_release(void* block) { free(block); }
