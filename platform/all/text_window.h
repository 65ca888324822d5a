// The console's window logic: where each character goes, when the cursor
// wraps and when the window scrolls. What a cell is (screen memory, the
// video BIOS, a model in memory) is the surface's business.
#ifndef MORVELIN_PLATFORM_ALL_TEXT_WINDOW_H
#define MORVELIN_PLATFORM_ALL_TEXT_WINDOW_H

#include <stdint.h>

// Cell operations; columns and rows count from 0 here.
struct ScreenSurface {
  void* context;
  void (*put_character)(void* context, uint16_t column, uint16_t row, char character);
  // Blanks the cells from first_column up to, not including, end_column.
  void (*clear_span)(void* context, uint16_t row, uint16_t first_column, uint16_t end_column);
  // Moves every row up by one and blanks the bottom row.
  void (*scroll_up)(void* context);
  void (*sound_bell)(void* context);
};

struct TextWindow {
  uint16_t width;
  uint16_t height;
  uint16_t column;  // cursor, from 0
  uint16_t row;
  ScreenSurface surface;
};

// A carriage return, a line feed, a backspace and a bell act; any other
// character is put in the cursor's cell.
void text_window_write(TextWindow* window, char character);
// Writes a path or a name with each control character (below 20h) shown as
// "?": a name on a disk may hold any byte, and none may move the cursor.
void text_window_write_text(TextWindow* window, const char* text);
void text_window_clear_to_end_of_line(TextWindow* window);

// Writes `length` bytes as a terminal takes a text stream: a line feed also
// returns the carriage, and a tab runs to the next stop of eight columns.
void text_window_write_stream(TextWindow* window, const char* text, uint32_t length);

// Cursor positions as the console reports them, counted from 1.
uint16_t text_window_cursor_column(const TextWindow* window);
uint16_t text_window_cursor_row(const TextWindow* window);
// False, and the cursor stays, for a position outside the window.
bool text_window_move_cursor(TextWindow* window, uint16_t column, uint16_t row);

#endif
