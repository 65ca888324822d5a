#include "console_model.h"
#include "console_model_seam.h"

#include <string.h>

#include <algorithm>
#include <atomic>

#include "safe_text.h"

namespace {

// For console_model_seam.h. Counted under the model's lock, so that no
// read-modify-write need be atomic; atomic all the same for the tests,
// which read it at any time.
std::atomic<uint64_t> writes_in_place{0};

// The window logic calls these back, through its surface's pointers,
// within a write under the model's lock.
void put_character(void*, uint16_t column, uint16_t, char character) {
  console_model.lock.assert_held();
  console_model.row[column] = character;
  if (column >= console_model.used) console_model.used = column + 1u;
  console_model.dirty = true;
}

// Blanks only what was written: the walk clears the row for every
// directory, and the row is as wide as the longest path.
void clear_span(void*, uint16_t, uint16_t first, uint16_t end) {
  console_model.lock.assert_held();
  const size_t last = end < console_model.used ? end : console_model.used;
  if (first < last) console_model.row.replace(first, last - first, last - first, ' ');
  if (end >= console_model.used && first < console_model.used) console_model.used = first;
  console_model.dirty = true;
}

void scroll_up(void*) { clear_span(nullptr, 0, 0, CONSOLE_MODEL_WIDTH); }

void sound_bell(void*) {}

// A byte that is a control character alone; one past ASCII belongs to a
// longer UTF-8 sequence, which the display judges whole.
bool is_control_byte(char byte) { return (unsigned char)byte < 0x80 && is_control_character((unsigned char)byte); }

bool write_in_place(const char* text, size_t length) REQUIRES(console_model.lock) {
  TextWindow& on = console_model.window;
  if (on.column + length >= on.width) return false;
  writes_in_place.store(writes_in_place.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  if (length == 0) return true;
  console_model.row.replace(on.column, length, text, length);
  on.column = (uint16_t)(on.column + length);
  if (on.column > console_model.used) console_model.used = on.column;
  console_model.dirty = true;
  return true;
}

}  // namespace

// On the heap, where nothing is zero unless said so: the window starts blank
// because it is set up here.
ConsoleModel::ConsoleModel()
    : row(CONSOLE_MODEL_WIDTH, ' '),
      used(0),
      window{CONSOLE_MODEL_WIDTH, 1, 0, 0, ScreenSurface{nullptr, put_character, clear_span, scroll_up, sound_bell}},
      dirty(false) {}

ConsoleModel& console_model = *new ConsoleModel;

void console_model_write(const char* text) {
  // One pass over the name, which the walk writes for every file: its end,
  // and whether it holds a control character.
  bool has_control = false;
  const char* end = text;
  for (; *end != '\0'; ++end) has_control |= is_control_byte(*end);
  const size_t length = (size_t)(end - text);
  std::string shown;
  if (has_control) {
    shown.assign(text, end);
    std::replace_if(shown.begin(), shown.end(), is_control_byte, '?');
    text = shown.c_str();
  }
  if (!write_in_place(text, length)) text_window_write_text(&console_model.window, text);
}

std::string console_model_text() {
  if (console_model.used == 0) return std::string();
  const size_t end = console_model.row.find_last_not_of(' ', console_model.used - 1);
  return end == std::string::npos ? std::string() : console_model.row.substr(0, end + 1);
}

uint64_t console_model_writes_in_place() { return writes_in_place.load(std::memory_order_relaxed); }
