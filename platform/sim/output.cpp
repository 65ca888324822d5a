// The standard streams of the simulated machine. Standard error is always
// the console; standard output is while it is not redirected, and reaches
// it as DOS's console device takes text (a line feed as CR LF, tabs to stops
// of eight).

#include "../../platform/output.h"

#include <stdarg.h>
#include <stdio.h>

#include <string>

#include "../hosted/hosted_format.h"
#include "sim_machine.h"

namespace {

void write_stream(std::string* captured, FILE* process_stream, bool on_console, const std::string& text) {
  captured->append(text);
  if (sim_machine().echo_to_process) fwrite(text.data(), 1, text.size(), process_stream);
  if (on_console) text_window_write_stream(&sim_machine().window, text.data(), (uint32_t)text.size());
}

}  // namespace

void print_stdout(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  SimMachine& machine = sim_machine();
  write_stream(&machine.standard_output, stdout, !machine.redirected, format_text(format, arguments));
  va_end(arguments);
}

void print_stderr(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  write_stream(&sim_machine().standard_error, stderr, true, format_text(format, arguments));
  va_end(arguments);
}
