// The standard streams and the console of the simulated machine. Standard
// error is always the console; standard output is while it is not
// redirected, and reaches it as DOS's console device takes text (a line
// feed as CR LF, tabs to stops of eight).

#include <stdarg.h>
#include <stdio.h>

#include <string>

#include "../../platform/console.h"
#include "../../platform/output.h"
#include "../common/hosted_format.h"
#include "sim_machine.h"

namespace {

void write_stream(std::string* captured, FILE* process_stream, bool on_console, const std::string& text) {
  captured->append(text);
  if (sim_machine().echo_to_process) fwrite(text.data(), 1, text.size(), process_stream);
  if (on_console) text_window_write_stream(&sim_machine().window, text.data(), (uint32_t)text.size());
}

// Keeps the text of the row a console operation began in, for tests that
// follow the progress line.
void record_row(uint16_t row) {
  SimMachine& machine = sim_machine();
  if (machine.record_console) machine.console_history.push_back(sim_screen_row(machine.screen, row));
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

void console_write(const char* text) {
  SimMachine& machine = sim_machine();
  const uint16_t row = machine.window.row;
  text_window_write_text(&machine.window, text);
  record_row(row);
}

void console_write_from_line_start(const char* text) {
  SimMachine& machine = sim_machine();
  const uint16_t row = machine.window.row;
  text_window_write(&machine.window, '\r');
  text_window_write_text(&machine.window, text);
  record_row(row);
}

void console_clear_to_end_of_line() {
  SimMachine& machine = sim_machine();
  text_window_clear_to_end_of_line(&machine.window);
  record_row(machine.window.row);
}

uint16_t console_cursor_column() { return text_window_cursor_column(&sim_machine().window); }

uint16_t console_cursor_row() { return text_window_cursor_row(&sim_machine().window); }

void console_move_cursor(uint16_t column, uint16_t row) {
  text_window_move_cursor(&sim_machine().window, column, row);
}

void console_set_direct_output(int16_t enabled) { sim_machine().direct_output = enabled; }
