// Standard output and standard error on the host. Standard output is
// buffered unless it is a terminal; anything pending on the progress line is
// painted first, so that neither overtakes the other on the screen.

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include "../../platform/heap.h"
#include "../../platform/output.h"
#include "progress_line.h"

void print_stdout(const char* format, ...) {
  progress_line_flush();
  va_list arguments;
  va_start(arguments, format);
  vfprintf(stdout, format, arguments);
  va_end(arguments);
}

void print_stderr(const char* format, ...) {
  progress_line_flush();
  fflush(stdout);
  va_list arguments;
  va_start(arguments, format);
  vfprintf(stderr, format, arguments);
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
