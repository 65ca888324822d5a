#include "text_window.h"

static void next_row(TextWindow* window) {
  if (window->row + 1 < window->height) {
    ++window->row;
  } else {
    window->surface.scroll_up(window->surface.context);
  }
}

void text_window_write(TextWindow* window, char character) {
  switch (character) {
    case '\r':
      window->column = 0;
      return;
    case '\n':
      next_row(window);
      return;
    case '\b':
      if (window->column > 0) --window->column;
      return;
    case '\a':
      window->surface.sound_bell(window->surface.context);
      return;
    default:
      window->surface.put_character(window->surface.context, window->column, window->row, character);
      if (++window->column >= window->width) {
        window->column = 0;
        next_row(window);
      }
      return;
  }
}

void text_window_write_text(TextWindow* window, const char* text) {
  for (; *text != '\0'; ++text) text_window_write(window, (unsigned char)*text < ' ' ? '?' : *text);
}

static const uint16_t TAB_STOP = 8;

void text_window_write_stream(TextWindow* window, const char* text, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i) {
    const char character = text[i];
    if (character == '\t') {
      do text_window_write(window, ' ');
      while (window->column % TAB_STOP != 0);
      continue;
    }
    if (character == '\n') text_window_write(window, '\r');
    text_window_write(window, character);
  }
}

void text_window_clear_to_end_of_line(TextWindow* window) {
  window->surface.clear_span(window->surface.context, window->row, window->column, window->width);
}

uint16_t text_window_cursor_column(const TextWindow* window) { return window->column + 1; }

uint16_t text_window_cursor_row(const TextWindow* window) { return window->row + 1; }

bool text_window_move_cursor(TextWindow* window, uint16_t column, uint16_t row) {
  if (column < 1 || column > window->width || row < 1 || row > window->height) return false;
  window->column = column - 1;
  window->row = row - 1;
  return true;
}
