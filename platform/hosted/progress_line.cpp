#include "progress_line.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <string>

#include "progress_line_surface.h"

namespace {

const long long PAINT_INTERVAL_NS = 50 * 1000 * 1000;  // about 20 paints a second at most

// Two threads paint: the walk, as it changes the line once the last paint
// is old enough, and a painter, which paints what is pending once the
// interval is over, so that the line never stays behind while the walk
// waits (for a slow directory, say). The screen and the painter's call
// belong to the model's lock, as the model does: every function here holds
// it, but for the erasing. Never destroyed: the painter may still wait
// while the process exits.
struct Painting {
  std::condition_variable_any pending;
  // What the screen shows, while it shows only what was painted.
  bool shown_known GUARDED_BY(console_model.lock) = false;
  std::string shown_row GUARDED_BY(console_model.lock);
  unsigned shown_cursor GUARDED_BY(console_model.lock) = 0;
  long long last_paint_ns GUARDED_BY(console_model.lock) = 0;
  bool painter_running GUARDED_BY(console_model.lock) = false;
  // The painter was told of a change it has not painted.
  bool painter_called GUARDED_BY(console_model.lock) = false;
};
Painting& painting = *new Painting;
// Set once the run ends: nothing is painted or erased after the line is
// blanked. Read by signal handlers: lock-free.
std::atomic<bool> detached{false};
// Set, under the lock, once a paint has reached the screen: there is
// something to erase. Read without it by the erasing.
std::atomic<bool> ever_painted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

void paint() REQUIRES(console_model.lock) {
  console_model.dirty = false;
  if (detached || !progress_surface_present()) return;
  const std::string row = console_model_text();
  // Where nothing was ever painted, a blank row needs no painting either.
  if (!ever_painted && row.empty()) return;
  const unsigned cursor = console_model.window.column;
  if (painting.shown_known && row == painting.shown_row && cursor == painting.shown_cursor) return;
  progress_surface_paint(row, cursor);
  painting.shown_known = true;
  painting.shown_row = row;
  painting.shown_cursor = cursor;
  ever_painted = true;
  painting.last_paint_ns = progress_surface_clock_ns();
}

void* paint_what_is_pending(void*) {
  SpinningLock guard(console_model.lock);
  for (;;) {
    while (!painting.painter_called) painting.pending.wait(guard);
    // At most one paint an interval, here too.
    for (long long wait;
         console_model.dirty && (wait = painting.last_paint_ns + PAINT_INTERVAL_NS - progress_surface_clock_ns()) > 0;) {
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

void progress_line_attach() {
  SpinningLock guard(console_model.lock);
  if (progress_surface_present() && !painting.painter_running) start_painter();
}

void progress_line_changed() {
  if (!console_model.dirty) return;
  if (progress_surface_clock_ns() - painting.last_paint_ns >= PAINT_INTERVAL_NS) {
    paint();
  } else if (painting.painter_running && !painting.painter_called) {
    painting.painter_called = true;
    painting.pending.notify_one();
  }
}

void progress_line_erase_at_once() {
  if (!detached && ever_painted) progress_surface_erase_at_once();
}

void progress_line_flush() {
  SpinningLock guard(console_model.lock);
  if (console_model.dirty) paint();
}

void progress_line_detach() {
  // Without the lock: the run may end from within a paint, out of memory.
  progress_line_erase_at_once();
  detached = true;
}

void progress_line_detach_from_another_thread() {
  SpinningLock guard(console_model.lock);
  progress_line_detach();
}

void progress_line_follow(const char* text, size_t length) {
  SpinningLock guard(console_model.lock);
  if (!progress_surface_present()) return;
  text_window_write_stream(&console_model.window, text, (uint32_t)length);
  // The screen shows this already; the next paint writes the row anew.
  console_model.dirty = false;
  painting.shown_known = false;
  progress_surface_followed();
}
