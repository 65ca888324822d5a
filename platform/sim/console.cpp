// The console of the simulated machine: the shared window logic over the
// machine's screen.

#include "../../platform/console.h"

#include "sim_machine.h"

namespace {

// Keeps the text of the row a console operation began in, for tests that
// follow the progress line.
void record_row(uint16_t row) {
  SimMachine& machine = sim_machine();
  if (machine.record_console) machine.console_history.push_back(sim_screen_row(machine.screen, row));
}

}  // namespace

void console_write(const char* text) {
  SimMachine& machine = sim_machine();
  const uint16_t row = machine.window.row;
  text_window_write_text(&machine.window, text);
  record_row(row);
}

// The carriage return stays on the row, which console_write records.
void console_write_from_line_start(const char* text) {
  text_window_write(&sim_machine().window, '\r');
  console_write(text);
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
