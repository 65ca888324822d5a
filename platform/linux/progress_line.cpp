#include "progress_line.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <string>

#include "progress_line_display.h"

namespace {

const unsigned DEFAULT_COLUMNS = 80;
const long PAINT_INTERVAL_NS = 50 * 1000 * 1000;  // about 20 paints a second at most

// Two threads paint: the walk, as it changes the line once the last paint
// is old enough, and a painter, which paints what is pending once the
// interval is over, so that the line never stays behind while the walk
// waits (for a slow directory, say). The terminal and the painter's call
// belong to the model's lock, as the model does: every function here holds
// it, but for the signal handler's erasing, which reads only the two flags
// below. Never destroyed: the painter may still wait while the process
// exits.
struct Painting {
  std::condition_variable_any pending;
  int terminal GUARDED_BY(console_model.lock) = -1;
  bool utf8 GUARDED_BY(console_model.lock) = false;  // the terminal's character set, as the locale says
  bool ever_painted GUARDED_BY(console_model.lock) = false;
  std::string painted GUARDED_BY(console_model.lock);  // what the terminal shows
  long long last_paint_ns GUARDED_BY(console_model.lock) = 0;
  bool painter_running GUARDED_BY(console_model.lock) = false;
  // The painter was told of a change it has not painted.
  bool painter_called GUARDED_BY(console_model.lock) = false;
};
Painting& painting = *new Painting;
// For a signal handler, which may read nothing else of the painting. Any
// thread may paint while another takes the signal: atomic, and lock-free,
// so that a handler may read them.
std::atomic<int> terminal_for_signals{-1};
std::atomic<bool> painted_for_signals{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "read in a signal handler");
// Set once the run ends: nothing is painted after the line is blanked.
std::atomic<bool> detached{false};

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

unsigned terminal_columns() REQUIRES(console_model.lock) {
  struct winsize size;
  if (ioctl(painting.terminal, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return DEFAULT_COLUMNS;
}

void paint() REQUIRES(console_model.lock) {
  console_model.dirty = false;
  if (detached || painting.terminal < 0) return;
  const std::string row = console_model_text();
  // Where nothing was ever painted, a blank row needs no painting either.
  if (!painting.ever_painted && row.empty()) return;
  unsigned cursor = console_model.window.column;
  const std::string shown = progress_line_display(row, terminal_columns(), painting.utf8, &cursor);
  std::string text = "\r" + shown + "\x1b[K\r";
  if (cursor > 0) text += "\x1b[" + std::to_string(cursor) + "C";
  if (text == painting.painted) return;
  write_all(painting.terminal, text);
  painting.painted = text;
  painting.ever_painted = true;
  painted_for_signals = true;
  painting.last_paint_ns = now_ns();
}

void* paint_what_is_pending(void*) {
  SpinningLock guard(console_model.lock);
  for (;;) {
    while (!painting.painter_called) painting.pending.wait(guard);
    // At most one paint an interval, here too.
    for (long long wait; console_model.dirty && (wait = painting.last_paint_ns + PAINT_INTERVAL_NS - now_ns()) > 0;) {
      painting.pending.wait_for(guard, std::chrono::nanoseconds(wait));
    }
    if (console_model.dirty) paint();
    painting.painter_called = false;
  }
  return nullptr;
}

void start_painter() REQUIRES(console_model.lock) {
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

void progress_line_attach(int terminal, bool utf8) {
  SpinningLock guard(console_model.lock);
  painting.terminal = terminal;
  painting.utf8 = utf8;
  terminal_for_signals = terminal;
  if (terminal >= 0 && !painting.painter_running) start_painter();
}

void progress_line_changed() {
  if (!console_model.dirty) return;
  if (now_ns() - painting.last_paint_ns >= PAINT_INTERVAL_NS) {
    paint();
  } else if (painting.painter_running && !painting.painter_called) {
    painting.painter_called = true;
    painting.pending.notify_one();
  }
}

void progress_line_erase_at_once() {
  static const char erase[] = "\r\x1b[K";
  const int terminal = terminal_for_signals;
  if (terminal >= 0 && painted_for_signals) {
    ssize_t ignored = write(terminal, erase, sizeof erase - 1);
    (void)ignored;
  }
}

void progress_line_flush() {
  SpinningLock guard(console_model.lock);
  if (console_model.dirty) paint();
}

void progress_line_detach() {
  // Without the lock: the run may end from within a paint, out of memory.
  progress_line_erase_at_once();
  detached = true;
  terminal_for_signals = -1;
}

void progress_line_follow(const char* text, size_t length) {
  SpinningLock guard(console_model.lock);
  if (painting.terminal < 0) return;
  text_window_write_stream(&console_model.window, text, (uint32_t)length);
  // The terminal shows this already; the next paint writes the row anew.
  console_model.dirty = false;
  painting.painted.clear();
}
