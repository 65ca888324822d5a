#include "progress_line.h"

#include <errno.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <limits.h>
#include <string.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>
#include <wchar.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "../../platform/console.h"
#include "../common/text_window.h"
#include "safe_text.h"
#include "spinning_mutex.h"

namespace {

// Wide enough for the longest path and name: the model never wraps, the
// terminal clips.
const uint16_t MODEL_WIDTH = PATH_MAX + NAME_MAX + 2;
const unsigned DEFAULT_COLUMNS = 80;
const long PAINT_INTERVAL_NS = 50 * 1000 * 1000;  // about 20 paints a second at most

struct Model {
  std::string row = std::string(MODEL_WIDTH, ' ');
  size_t used = 0;  // the row is blank from here on
  TextWindow window = {};  // set up when first used
  int terminal = -1;
  bool dirty = false;
  bool ever_painted = false;
  std::string painted;  // what the terminal shows
  long long last_paint_ns = 0;
  bool utf8 = false;  // the terminal's character set, as the locale says
};

// Two threads paint: the walk, as it changes the line once the last paint
// is old enough, and a painter, which paints what is pending once the
// interval is over, so that the line never stays behind while the walk
// waits (for a slow directory, say). The model, the terminal and the
// painter's call belong to `model_lock`: every function here takes it,
// but for the signal handler's erasing, which reads only the two flags
// after the model. Never destroyed: the painter may still wait while the
// process exits.
struct Painting {
  SpinningMutex model_lock;
  Model model;
  std::condition_variable_any pending;
  bool painter_running = false;
  bool painter_called = false;  // the painter was told of a change it has not painted
};
Painting& painting = *new Painting;
Model& model = painting.model;
// For a signal handler, which may read nothing else of the model.
volatile sig_atomic_t terminal_for_signals = -1;
volatile sig_atomic_t painted_for_signals = 0;
// Set once the run ends: nothing is painted after the line is blanked.
std::atomic<bool> detached{false};

void put_character(void*, uint16_t column, uint16_t, char character) {
  model.row[column] = character;
  if (column >= model.used) model.used = column + 1u;
  model.dirty = true;
}
// Blanks only what was written: the walk clears the row for every
// directory, and the row is as wide as the longest path.
void clear_span(void*, uint16_t, uint16_t first, uint16_t end) {
  const size_t last = end < model.used ? end : model.used;
  if (first < last) model.row.replace(first, last - first, last - first, ' ');
  if (end >= model.used && first < model.used) model.used = first;
  model.dirty = true;
}
void scroll_up(void*) { clear_span(nullptr, 0, 0, MODEL_WIDTH); }
void sound_bell(void*) {}

TextWindow& window() {
  if (model.window.width == 0) {
    model.window = TextWindow{MODEL_WIDTH, 1, 0, 0, ScreenSurface{nullptr, put_character, clear_span, scroll_up, sound_bell}};
  }
  return model.window;
}

long long now_ns() {
  // The coarse clock is read from memory, without a system call: the walk
  // asks it after every name, and a jiffy is fine enough for 20 paints a
  // second.
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

void write_all(int descriptor, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t count = write(descriptor, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    written += (size_t)count;
  }
}

unsigned terminal_columns() {
  struct winsize size;
  if (ioctl(model.terminal, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return DEFAULT_COLUMNS;
}

void paint() {
  model.dirty = false;
  if (detached) return;
  const size_t end = model.used == 0 ? std::string::npos : model.row.find_last_not_of(' ', model.used - 1);
  // Where nothing was ever painted, a blank row needs no painting either.
  if (model.terminal < 0 || (!model.ever_painted && end == std::string::npos)) return;
  const std::string row = end == std::string::npos ? "" : model.row.substr(0, end + 1);
  unsigned cursor = model.window.column;
  const std::string shown = progress_line_display(row, terminal_columns(), model.utf8, &cursor);
  std::string text = "\r" + shown + "\x1b[K\r";
  if (cursor > 0) text += "\x1b[" + std::to_string(cursor) + "C";
  if (text == model.painted) return;
  write_all(model.terminal, text);
  model.painted = text;
  model.ever_painted = true;
  painted_for_signals = 1;
  model.last_paint_ns = now_ns();
}

void changed() {
  if (!model.dirty) return;
  if (now_ns() - model.last_paint_ns >= PAINT_INTERVAL_NS) {
    paint();
  } else if (painting.painter_running && !painting.painter_called) {
    painting.painter_called = true;
    painting.pending.notify_one();
  }
}

void* paint_what_is_pending(void*) {
  std::unique_lock<SpinningMutex> guard(painting.model_lock);
  for (;;) {
    painting.pending.wait(guard, [] { return painting.painter_called; });
    // At most one paint an interval, here too.
    for (long long wait; model.dirty && (wait = model.last_paint_ns + PAINT_INTERVAL_NS - now_ns()) > 0;) {
      painting.pending.wait_for(guard, std::chrono::nanoseconds(wait));
    }
    if (model.dirty) paint();
    painting.painter_called = false;
  }
  return nullptr;
}

void start_painter() {
  const size_t PAINTER_STACK_SIZE = 256u << 10;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return;
  pthread_attr_setstacksize(&attributes, PAINTER_STACK_SIZE);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t painter;
  // Without a thread to spare, the walk paints alone, as it changes the line.
  painting.painter_running = pthread_create(&painter, &attributes, paint_what_is_pending, nullptr) == 0;
  pthread_attr_destroy(&attributes);
}

}  // namespace

std::string progress_line_display(const std::string& row, unsigned columns, bool utf8, unsigned* cursor) {
  const unsigned limit = columns > 1 ? columns - 1 : 1;
  const size_t model_cursor = *cursor;
  std::string shown;
  unsigned shown_columns = 0;
  unsigned cursor_column = 0;
  bool full = false;
  for (size_t at = 0; at < row.size();) {
    uint32_t code_point = 0;
    size_t length = utf8_sequence_length(row, at, &code_point);
    // Control characters, malformed UTF-8 and what the terminal cannot show
    // become "?": no name can send the terminal a sequence of its own.
    int width = length == 0 || is_control_character(code_point) ? -1 : code_point < 0x80 ? 1
                : utf8 ? wcwidth((wchar_t)code_point) : -1;
    if (length == 0) length = 1;
    const char* piece = width < 0 ? "?" : nullptr;
    if (width < 0) width = 1;
    if (!full && shown_columns + (unsigned)width <= limit) {
      if (piece != nullptr) shown += piece;
      else shown.append(row, at, length);
      shown_columns += (unsigned)width;
    } else {
      full = true;
    }
    if (at < model_cursor) cursor_column += (unsigned)width;
    at += length;
  }
  if (model_cursor > row.size()) cursor_column += (unsigned)(model_cursor - row.size());
  *cursor = cursor_column < limit ? cursor_column : limit;
  return shown;
}

void progress_line_attach(int terminal, bool utf8) {
  std::lock_guard<SpinningMutex> guard(painting.model_lock);
  model.terminal = terminal;
  model.utf8 = utf8;
  terminal_for_signals = terminal;
  if (terminal >= 0 && !painting.painter_running) start_painter();
}

void progress_line_erase_at_once() {
  static const char erase[] = "\r\x1b[K";
  if (terminal_for_signals >= 0 && painted_for_signals) {
    ssize_t ignored = write(terminal_for_signals, erase, sizeof erase - 1);
    (void)ignored;
  }
}

void progress_line_flush() {
  std::lock_guard<SpinningMutex> guard(painting.model_lock);
  if (model.dirty) paint();
}

void progress_line_detach() {
  // Without the lock: the run may end from within a paint, out of memory.
  progress_line_erase_at_once();
  detached = true;
  terminal_for_signals = -1;
}

void progress_line_follow(const char* text, size_t length) {
  std::lock_guard<SpinningMutex> guard(painting.model_lock);
  if (model.terminal < 0) return;
  text_window_write_stream(&window(), text, (uint32_t)length);
  // The terminal shows this already; the next paint writes the row anew.
  model.dirty = false;
  model.painted.clear();
}

// Writes `text` straight into the row when the window would only put its
// characters one after another: nothing in it moves the cursor but the
// characters themselves, and it ends before the right edge.
bool write_in_place(const char* text) {
  TextWindow& on = window();
  const size_t length = strlen(text);
  if (on.column + length >= on.width || strpbrk(text, "\r\n\b\a") != nullptr) return false;
  if (length == 0) return true;
  model.row.replace(on.column, length, text, length);
  on.column = (uint16_t)(on.column + length);
  if (on.column > model.used) model.used = on.column;
  model.dirty = true;
  return true;
}

void console_write(const char* text) {
  std::lock_guard<SpinningMutex> guard(painting.model_lock);
  if (!write_in_place(text)) text_window_write_text(&window(), text);
  changed();
}

void console_write_from_line_start(const char* text) {
  std::lock_guard<SpinningMutex> guard(painting.model_lock);
  text_window_write(&window(), '\r');
  if (!write_in_place(text)) text_window_write_text(&window(), text);
  changed();
}

void console_clear_to_end_of_line() {
  std::lock_guard<SpinningMutex> guard(painting.model_lock);
  text_window_clear_to_end_of_line(&window());
  // Like every change, painted at the next paint: the report's clear once
  // the walk is over is painted before the summary, which standard output
  // writes only after painting what is pending.
  changed();
}

uint16_t console_cursor_column() {
  std::lock_guard<SpinningMutex> guard(painting.model_lock);
  return text_window_cursor_column(&window());
}

uint16_t console_cursor_row() {
  std::lock_guard<SpinningMutex> guard(painting.model_lock);
  return text_window_cursor_row(&window());
}

void console_move_cursor(uint16_t column, uint16_t row) {
  std::lock_guard<SpinningMutex> guard(painting.model_lock);
  text_window_move_cursor(&window(), column, row);
}

void console_set_direct_output(int16_t) {}
