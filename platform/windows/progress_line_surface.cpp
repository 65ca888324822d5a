#include "progress_line_surface.h"

#include "windows_api.h"

#include <atomic>
#include <string>

#include "../hosted/progress_line.h"
#include "../hosted/progress_line_display.h"
#include "../hosted/progress_line_surface.h"
#include "text_conversion.h"

namespace {

const unsigned DEFAULT_COLUMNS = 80;

struct Console {
  HANDLE output GUARDED_BY(console_model.lock) = INVALID_HANDLE_VALUE;
  SHORT row GUARDED_BY(console_model.lock) = 0;  // of the screen buffer, where the line is
  unsigned painted_columns GUARDED_BY(console_model.lock) = 0;  // from the row's start
};
Console& console = *new Console;
// For the erasing, which comes without the lock from the control handler's
// thread or wherever the run ends: the row a paint may be moving.
std::atomic<HANDLE> output_for_erasing{INVALID_HANDLE_VALUE};
std::atomic<int> row_for_erasing{0};
std::atomic<bool> painted_for_erasing{false};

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

// A surrogate pair is one character, in one cell.
unsigned cells(const std::wstring& text) {
  unsigned count = 0;
  for (wchar_t unit : text) count += unit < 0xDC00 || unit > 0xDFFF;
  return count;
}

}  // namespace

void progress_line_attach_console() {
  {
    SpinningLock guard(console_model.lock);
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleMode(input, &mode) || !GetConsoleMode(output, &mode) ||
        !GetConsoleScreenBufferInfo(output, &info)) {
      return;
    }
    console.output = output;
    output_for_erasing = output;
    // The line starts where the cursor stands: the model's cursor with it.
    console.row = info.dwCursorPosition.Y;
    row_for_erasing = console.row;
    console.painted_columns = (unsigned)info.dwCursorPosition.X;
    text_window_move_cursor(&console_model.window, (uint16_t)(info.dwCursorPosition.X + 1), 1);
  }
  progress_line_attach();
}

bool progress_surface_present() { return console.output != INVALID_HANDLE_VALUE; }

void progress_surface_paint(const std::string& row, unsigned cursor) {
  const std::wstring shown = utf16_from_utf8(progress_line_display(row, window_columns(console.output), true, &cursor));
  const unsigned columns = cells(shown);
  // Blanks are written over what the last paint left past this one's end.
  std::wstring text = shown;
  if (columns < console.painted_columns) text.append(console.painted_columns - columns, L' ');
  write_at(console.output, console.row, text);
  SetConsoleCursorPosition(console.output, COORD{(SHORT)cursor, console.row});
  console.painted_columns = columns;
  painted_for_erasing = true;
}

// The streams write where the cursor is, and may have moved it: the line is
// on the cursor's row now. On a row of its own it shows what they wrote up
// to the cursor; on the same row, what was painted there too (a carriage
// return leaves it all in place).
void progress_surface_followed() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(console.output, &info)) return;
  const unsigned column = (unsigned)info.dwCursorPosition.X;
  if (info.dwCursorPosition.Y != console.row) {
    console.row = info.dwCursorPosition.Y;
    row_for_erasing = console.row;
    console.painted_columns = column;
  } else if (column > console.painted_columns) {
    console.painted_columns = column;
  }
}

void progress_surface_erase_at_once() {
  const HANDLE output = output_for_erasing;
  if (output == INVALID_HANDLE_VALUE || !painted_for_erasing) return;
  const SHORT row = (SHORT)row_for_erasing.load();
  write_at(output, row, std::wstring(window_columns(output) - 1, L' '));
  SetConsoleCursorPosition(output, COORD{0, row});
}

long long progress_surface_clock_ns() { return (long long)GetTickCount64() * 1000000LL; }

// The console gives every character a cell of its own, as far as the line
// is concerned: what it cannot show it shows as a box, in one cell.
int progress_surface_columns(uint32_t) { return 1; }
