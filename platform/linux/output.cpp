// Standard output and standard error on the host. Standard output is
// buffered unless it is a terminal; anything pending on the progress line is
// painted first, so that neither overtakes the other on the screen.

#include <stdarg.h>
#include <stdio.h>
#include <unistd.h>

#include <string>

#include "../../platform/output.h"
#include "../hosted/document_output.h"
#include "../hosted/hosted_format.h"
#include "../hosted/progress_line.h"

namespace {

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

void write_document_output(const std::string& text) { write_stream(stdout, text); }
