// The console window: the progress line is written here, at the cursor.
// Rows and columns count from 1 at the window's top left corner.
// Part of the platform contract, which contract.h sets out whole.
#ifndef MORVELIN_PLATFORM_CONSOLE_H
#define MORVELIN_PLATFORM_CONSOLE_H

#include <stdint.h>

// Writes `text`, a path or a name, at the cursor, each control character
// (below 20h) shown as "?", so that no name moves the cursor or sounds the
// bell; the window wraps and scrolls. The walk writes each file's name with
// it, over the same place: a console may take a name that only puts
// characters one after another the fast way.
void console_write(const char* text);

// Returns the cursor to the start of its row and writes `text` from there,
// as console_write does: the walk's path of each directory.
void console_write_from_line_start(const char* text);

// Blanks the cursor's row from the cursor to the right edge; the cursor stays.
void console_clear_to_end_of_line();

uint16_t console_cursor_column();
uint16_t console_cursor_row();

// Moves the cursor; a position outside the window is ignored.
void console_move_cursor(uint16_t column, uint16_t row);

#endif
