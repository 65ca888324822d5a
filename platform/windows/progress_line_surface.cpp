#include "progress_line_surface.h"

#include "windows_api.h"

#include <atomic>
#include <string>

#include "../hosted/progress_line.h"
#include "../hosted/progress_line_display.h"
#include "../hosted/progress_line_surface.h"
#include "console_cells.h"
#include "console_handles.h"
#include "text_conversion.h"

namespace {

const unsigned DEFAULT_COLUMNS = 80;

// The console and the line's row are written under the screen's lock;
// atomic, since the erasing reads them without it, from the control
// handler's thread or wherever the run ends, and the painting asks with
// either lock or none whether there is a console.
std::atomic<HANDLE> console_output{INVALID_HANDLE_VALUE};
std::atomic<SHORT> line_row{0};  // of the screen buffer
// How far from the row's start the screen shows text that a paint must
// blank.
struct Painted {
  unsigned columns GUARDED_BY(progress_screen_lock) = 0;
};
Painted& painted = *new Painted;

unsigned window_columns(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(output, &info)) return DEFAULT_COLUMNS;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  return columns > 0 ? (unsigned)columns : DEFAULT_COLUMNS;
}

void write_at(HANDLE output, SHORT row, const std::wstring& text) {
  DWORD written = 0;
  SetConsoleCursorPosition(output, COORD{0, row});
  if (!text.empty()) WriteConsoleW(output, text.data(), (DWORD)text.size(), &written, nullptr);
}

}  // namespace

void progress_line_attach_console() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!input_and_output_are_console() || !GetConsoleScreenBufferInfo(output, &info)) return;
  // The line starts where the cursor stands: the model's cursor with it,
  // before there is a console to paint on.
  {
    SpinningLock guard(console_model.lock);
    text_window_move_cursor(&console_model.window, (uint16_t)(info.dwCursorPosition.X + 1), 1);
  }
  {
    SpinningLock guard(progress_screen_lock);
    line_row = info.dwCursorPosition.Y;
    painted.columns = (unsigned)info.dwCursorPosition.X;
    console_output = output;
  }
  progress_line_attach();
}

bool progress_surface_present() { return console_output != INVALID_HANDLE_VALUE; }

void progress_surface_paint(const std::string& row, unsigned cursor) {
  const HANDLE output = console_output;
  std::wstring shown = utf16_from_utf8(progress_line_display(row, window_columns(output), true, &cursor));
  const unsigned columns = console_text_cells(shown);
  // Blanks are written over what the last paint left past this one's end,
  // and up to the cursor.
  const unsigned blank_to = painted.columns > cursor ? painted.columns : cursor;
  if (columns < blank_to) shown.append(blank_to - columns, L' ');
  write_at(output, line_row, shown);
  // The text before the cursor is written once more, so that the console
  // itself puts the cursor where that text ends: wine's console keeps a
  // wide character in one cell and moves the terminal's cursor by its own
  // count, and a column reckoned here would leave it a column further for
  // each wide character after it.
  write_at(output, line_row, shown.substr(0, console_units_within_cells(shown, cursor)));
  painted.columns = columns;
}

// The streams write where the cursor is, and may have moved it: the line is
// on the cursor's row now. On a row of its own it shows what they wrote up
// to the cursor; on the same row, what was painted there too (a carriage
// return leaves it all in place).
void progress_surface_followed() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(console_output, &info)) return;
  const unsigned column = (unsigned)info.dwCursorPosition.X;
  if (info.dwCursorPosition.Y != line_row) {
    line_row = info.dwCursorPosition.Y;
    painted.columns = column;
  } else if (column > painted.columns) {
    painted.columns = column;
  }
}

void progress_surface_erase_at_once() {
  const HANDLE output = console_output;
  if (output == INVALID_HANDLE_VALUE) return;
  const SHORT row = line_row;
  write_at(output, row, std::wstring(window_columns(output) - 1, L' '));
  SetConsoleCursorPosition(output, COORD{0, row});
}

long long progress_surface_clock_ns() { return (long long)GetTickCount64() * 1000000LL; }

int progress_surface_columns(uint32_t code_point) { return console_character_cells(code_point); }
