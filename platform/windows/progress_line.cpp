#include "progress_line.h"

#include <string.h>
#include "windows_api.h"

#include <mutex>

#include "text_conversion.h"

namespace {

const ULONGLONG PAINT_INTERVAL_MS = 50;  // about 20 paints a second at most

// The console repaints slowly (10,000 paints take seconds under wine), the
// walk changes the row after every name: the row is held here, and only
// now and then painted. The control handler runs on a thread of its own:
// everything here belongs to the lock.
struct Row {
  std::mutex lock;
  HANDLE console = INVALID_HANDLE_VALUE;  // none: nothing is painted
  bool detached = false;
  COORD origin{0, 0};          // where the row starts on the screen
  std::wstring text;           // what the walk has written
  size_t cursor = 0;
  size_t painted_length = 0;   // of what the console shows at the origin
  bool dirty = false;
  ULONGLONG last_paint = 0;
};
Row& row = *new Row;  // never destroyed: the control handler may still paint

// The walk's text as it goes on the screen: a control character the
// console would act on shows as '?'.
void put_text(const std::wstring& text) {
  for (wchar_t character : text) {
    if (character == L'\r') {
      row.cursor = 0;
      continue;
    }
    if (character == L'\b') {
      if (row.cursor > 0) --row.cursor;
      continue;
    }
    if (character == L'\a') continue;
    if (character < 0x20 || character == 0x7F) character = L'?';
    if (row.cursor < row.text.size()) {
      row.text[row.cursor] = character;
    } else {
      row.text.resize(row.cursor, L' ');
      row.text += character;
    }
    ++row.cursor;
  }
}

SHORT window_width() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(row.console, &info)) return 80;
  const int width = info.srWindow.Right - info.srWindow.Left + 1;
  return (SHORT)(width > 0 ? width : 80);
}

// The row is clipped one column short of the window's edge, where the
// console would wrap onto the next row.
void paint() {
  row.dirty = false;
  row.last_paint = GetTickCount64();
  if (row.console == INVALID_HANDLE_VALUE || row.detached) return;
  const size_t width = (size_t)window_width() - 1;
  std::wstring shown = row.text.substr(0, width);
  const size_t length = shown.size();
  if (shown.size() < row.painted_length) shown.resize(row.painted_length, L' ');
  DWORD written = 0;
  SetConsoleCursorPosition(row.console, row.origin);
  if (!shown.empty()) WriteConsoleW(row.console, shown.data(), (DWORD)shown.size(), &written, nullptr);
  row.painted_length = length;
  const size_t cursor = row.cursor < width ? row.cursor : width;
  SetConsoleCursorPosition(row.console, COORD{(SHORT)(row.origin.X + cursor), row.origin.Y});
}

void changed() {
  row.dirty = true;
  if (GetTickCount64() - row.last_paint >= PAINT_INTERVAL_MS) paint();
}

}  // namespace

void progress_line_attach() {
  std::lock_guard<std::mutex> guard(row.lock);
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleMode(input, &mode) && GetConsoleMode(output, &mode) && GetConsoleScreenBufferInfo(output, &info)) {
    row.console = output;
    row.origin = COORD{0, info.dwCursorPosition.Y};
    row.cursor = (size_t)info.dwCursorPosition.X;
  }
}

void progress_line_write(const char* text) {
  std::lock_guard<std::mutex> guard(row.lock);
  put_text(utf16_from_utf8(text, strlen(text)));
  changed();
}

void progress_line_clear_to_end() {
  std::lock_guard<std::mutex> guard(row.lock);
  if (row.cursor < row.text.size()) row.text.resize(row.cursor);
  changed();
}

uint16_t progress_line_column() {
  std::lock_guard<std::mutex> guard(row.lock);
  return (uint16_t)(row.cursor < 0xFFFF ? row.cursor : 0xFFFF);
}

void progress_line_move_to(uint16_t column) {
  std::lock_guard<std::mutex> guard(row.lock);
  row.cursor = column;
}

void progress_line_flush() {
  std::lock_guard<std::mutex> guard(row.lock);
  if (row.dirty) paint();
}

void progress_line_follow() {
  std::lock_guard<std::mutex> guard(row.lock);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (row.console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(row.console, &info)) return;
  const COORD at = info.dwCursorPosition;
  // Still on the row, the console shows what was painted there (the text
  // written over it is as much the row's as the walk's); on another, the
  // row starts afresh.
  if (at.Y != row.origin.Y) {
    row.origin = COORD{0, at.Y};
    row.text.clear();
    row.painted_length = 0;
  } else if (row.text.size() < (size_t)at.X) {
    row.text.resize((size_t)at.X, L' ');
  }
  row.cursor = (size_t)at.X;
}

void progress_line_detach() {
  std::lock_guard<std::mutex> guard(row.lock);
  if (row.detached) return;
  row.text.clear();
  row.cursor = 0;
  paint();
  row.detached = true;
}
