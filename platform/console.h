// The console window: the progress line is written here, at the cursor.
// Rows and columns count from 1 at the window's top left corner.
#ifndef MORVELIN_PLATFORM_CONSOLE_H
#define MORVELIN_PLATFORM_CONSOLE_H

#include <stdint.h>

// Writes the formatted text at the cursor (carriage return, line feed,
// backspace and bell act; the window wraps and scrolls).
void console_print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Blanks the cursor's row from the cursor to the right edge; the cursor stays.
void console_clear_to_end_of_line();

uint16_t console_cursor_column();
uint16_t console_cursor_row();

// Moves the cursor; a position outside the window is ignored.
void console_move_cursor(uint16_t column, uint16_t row);

// Nonzero: characters go straight into screen memory in text modes.
void console_set_direct_output(int16_t enabled);

#endif
