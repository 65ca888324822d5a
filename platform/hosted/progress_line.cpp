#include "progress_line.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <string>

#include "progress_line_surface.h"

SpinningMutex& progress_screen_lock = *new SpinningMutex;

namespace {

const long long PAINT_INTERVAL_NS = 50 * 1000 * 1000;  // about 20 paints a second at most

// Two threads paint. The walk, as it changes the line, takes a paint from
// the model once the last one is old enough; and a painter writes it to the
// screen, so that a slow screen holds the painter, never the walk. The
// painter also paints a change that waits once the interval is over, so
// that the line never stays behind while the walk waits (for a slow
// directory, say). Without a painter, the walk writes its paints itself.
// Never destroyed: the painter may still wait while the process exits.
struct Painting {
  uint64_t taken GUARDED_BY(console_model.lock) = 0;  // the last paint's sequence
  long long last_paint_ns GUARDED_BY(console_model.lock) = 0;  // when a change was last taken
  bool painter_running GUARDED_BY(console_model.lock) = false;
  // The painter was told of a change, and has not looked at the model since.
  bool painter_called GUARDED_BY(console_model.lock) = false;
};
Painting& painting = *new Painting;

// What the walk gives the painter, under a lock of its own that is held
// for a few moves: taken after the model's, never before it, never while
// waiting for the screen.
struct Painter {
  SpinningMutex lock;
  std::condition_variable_any ready;  // waited on with `lock`
  ProgressPaint posted GUARDED_BY(lock);  // the latest paint the walk took
  bool called GUARDED_BY(lock) = false;  // a change waits for the interval's end
};
Painter& painter = *new Painter;

// What the screen shows, while it shows only what was painted, and the
// sequence of the last paint to reach it.
struct Screen {
  bool shown_known GUARDED_BY(progress_screen_lock) = false;
  std::string shown_row GUARDED_BY(progress_screen_lock);
  unsigned shown_cursor GUARDED_BY(progress_screen_lock) = 0;
  uint64_t reached GUARDED_BY(progress_screen_lock) = 0;
};
Screen& screen = *new Screen;

// Set once the run ends: nothing is painted or erased after the line is
// blanked. Read by signal handlers: lock-free.
std::atomic<bool> detached{false};
// Set, under the screen's lock, once a paint has reached the screen: there
// is something to erase. Read without it by the erasing.
std::atomic<bool> ever_painted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

// The model as it is now, for the screen; `changed` when it is a change to
// paint, else it is painted only in place of a paint still on its way.
ProgressPaint take_paint(bool changed) REQUIRES(console_model.lock) {
  ProgressPaint paint;
  console_model.dirty = false;
  if (detached || !progress_surface_present()) return paint;
  paint.due = true;
  paint.changed = changed;
  paint.sequence = ++painting.taken;
  paint.row = console_model_text();
  paint.cursor = console_model.window.column;
  if (changed) painting.last_paint_ns = progress_surface_clock_ns();
  return paint;
}

void show_now(const ProgressPaint& paint) EXCLUDES(console_model.lock, progress_screen_lock);

// A change that waits, once the interval is over: how long there is still
// to wait, or the paint.
ProgressPaint paint_once_due(long long* wait_ns) EXCLUDES(console_model.lock) {
  SpinningLock guard(console_model.lock);
  painting.painter_called = false;
  *wait_ns = 0;
  if (!console_model.dirty) return ProgressPaint();
  *wait_ns = painting.last_paint_ns + PAINT_INTERVAL_NS - progress_surface_clock_ns();
  return *wait_ns > 0 ? ProgressPaint() : take_paint(true);
}

void* paint_what_is_pending(void*) {
  SpinningLock guard(painter.lock);
  for (;;) {
    while (!painter.posted.due && !painter.called) painter.ready.wait(guard);
    ProgressPaint paint = std::move(painter.posted);
    painter.posted = ProgressPaint();
    long long wait_ns = 0;
    const bool look_at_the_model = !paint.due;
    if (look_at_the_model) painter.called = false;
    guard.unlock();
    if (look_at_the_model) paint = paint_once_due(&wait_ns);
    show_now(paint);
    guard.lock();
    // At most one paint an interval, here too: looked at again once it is
    // over, or sooner for a paint the walk gives.
    if (wait_ns > 0) {
      painter.called = true;
      if (!painter.posted.due) painter.ready.wait_for(guard, std::chrono::nanoseconds(wait_ns));
    }
  }
  return nullptr;
}

void start_painter() REQUIRES(console_model.lock) {
  const size_t PAINTER_STACK_SIZE = 256u << 10;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return;
  pthread_attr_setstacksize(&attributes, PAINTER_STACK_SIZE);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  // Without a thread to spare, the walk paints alone, as it changes the line.
  painting.painter_running = pthread_create(&thread, &attributes, paint_what_is_pending, nullptr) == 0;
  pthread_attr_destroy(&attributes);
}

}  // namespace

void progress_line_attach() {
  SpinningLock guard(console_model.lock);
  if (progress_surface_present() && !painting.painter_running) start_painter();
}

ProgressPaint progress_line_changed() {
  if (!console_model.dirty) return ProgressPaint();
  if (progress_surface_clock_ns() - painting.last_paint_ns >= PAINT_INTERVAL_NS) {
    ProgressPaint paint = take_paint(true);
    paint.for_the_painter = painting.painter_running;
    return paint;
  }
  if (painting.painter_running && !painting.painter_called) {
    painting.painter_called = true;
    SpinningLock guard(painter.lock);
    painter.called = true;
    painter.ready.notify_one();
  }
  return ProgressPaint();
}

void progress_line_show(const ProgressPaint& paint) {
  if (!paint.for_the_painter) {
    show_now(paint);
    return;
  }
  SpinningLock guard(painter.lock);
  // One the painter has not got to yet is older: this one shows it.
  painter.posted = paint;
  painter.ready.notify_one();
}

namespace {

void show_now(const ProgressPaint& paint) {
  if (!paint.due) return;
  SpinningLock guard(progress_screen_lock);
  // A later paint is on the screen already.
  if (paint.sequence <= screen.reached) return;
  // Paints taken before this one are still on their way, and will find it
  // there: it shows what they would have.
  const bool in_place_of_others = paint.sequence > screen.reached + 1;
  screen.reached = paint.sequence;
  if (!paint.changed && !in_place_of_others) return;
  if (detached) return;
  // Where nothing was ever painted, a blank row needs no painting either.
  if (!ever_painted && paint.row.empty()) return;
  if (screen.shown_known && paint.row == screen.shown_row && paint.cursor == screen.shown_cursor) return;
  progress_surface_paint(paint.row, paint.cursor);
  screen.shown_known = true;
  screen.shown_row = paint.row;
  screen.shown_cursor = paint.cursor;
  ever_painted = true;
}

}  // namespace

void progress_line_erase_at_once() {
  if (!detached && ever_painted) progress_surface_erase_at_once();
}

void progress_line_flush() {
  ProgressPaint paint;
  {
    SpinningLock guard(console_model.lock);
    paint = take_paint(console_model.dirty);
  }
  show_now(paint);
}

void progress_line_detach() {
  // Without a lock: the run may end from within a paint, out of memory.
  progress_line_erase_at_once();
  detached = true;
}

void progress_line_detach_from_another_thread() {
  SpinningLock guard(progress_screen_lock);
  progress_line_detach();
}

void progress_line_follow(const char* text, size_t length) {
  uint64_t sequence;
  {
    SpinningLock guard(console_model.lock);
    if (!progress_surface_present()) return;
    text_window_write_stream(&console_model.window, text, (uint32_t)length);
    // The screen shows this already; the next paint writes the row anew.
    console_model.dirty = false;
    sequence = ++painting.taken;
  }
  SpinningLock guard(progress_screen_lock);
  // A paint taken before the streams wrote shows an older row than theirs.
  if (sequence > screen.reached) screen.reached = sequence;
  screen.shown_known = false;
  progress_surface_followed();
}
