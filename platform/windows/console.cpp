// The console on a Windows host: the walk's one row, which the progress
// line paints onto the console (progress_line.h). The walk only ever moves
// back along that row, so its row number is always the first.

#include "../../platform/console.h"

#include "progress_line.h"

void console_write(const char* text) { progress_line_write(text); }

void console_write_from_line_start(const char* text) {
  progress_line_move_to(0);
  progress_line_write(text);
}

void console_clear_to_end_of_line() { progress_line_clear_to_end(); }

uint16_t console_cursor_column() { return (uint16_t)(progress_line_column() + 1); }

uint16_t console_cursor_row() { return 1; }

void console_move_cursor(uint16_t column, uint16_t row) {
  if (column >= 1 && row == 1) progress_line_move_to((uint16_t)(column - 1));
}

// The console has no screen memory to write into.
void console_set_direct_output(int16_t) {}
