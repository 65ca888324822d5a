// The progress line: the console model's row (console_model.h) painted onto
// the host's screen (progress_line_surface.h) at most about 20 times a
// second, and a change that waits is painted all the same within that
// interval, by a painter thread.
//
// A paint copies the row under the model's lock and writes it to the screen
// after, under the screen's lock alone: a slow screen (a remote terminal, a
// terminal paused with its buffers full) keeps the painter waiting, never
// the walk, which takes the model's lock for every name. No thread holds
// both locks at once.
#ifndef MORVELIN_PLATFORM_HOSTED_PROGRESS_LINE_H
#define MORVELIN_PLATFORM_HOSTED_PROGRESS_LINE_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "console_model.h"

// Held while anything is written to the screen for the line: paints reach
// it one at a time, and what a surface keeps of the screen is its.
extern SpinningMutex& progress_screen_lock;

// A paint taken from the model, for the screen once the model's lock is let
// go. Taken in sequence: one that finds a later one on the screen already
// is dropped, so that an older row never shows over a newer one.
struct ProgressPaint {
  bool due = false;  // else there is nothing to show
  bool for_the_painter = false;  // else written to the screen by the thread that took it
  bool changed = false;  // the model had changed since the paint before
  uint64_t sequence = 0;
  std::string row;  // the model's text, up to its last character that is not blank
  unsigned cursor = 0;  // the model's column, from 0
};

// The screen is set up (progress_surface_present()): painting begins, and
// the painter with it.
void progress_line_attach() EXCLUDES(console_model.lock, progress_screen_lock);

// The console has changed the model: returns the paint to show once the
// model's lock is let go, when the last one is old enough; else tells the
// painter, which paints the change once the interval is over.
ProgressPaint progress_line_changed() REQUIRES(console_model.lock);

// Shows what progress_line_changed() returned, if anything: gives it the
// painter, which writes it to the screen, or without one writes it now.
void progress_line_show(const ProgressPaint& paint) EXCLUDES(console_model.lock, progress_screen_lock);

// Paints what the model holds and the screen does not show yet, a paint
// still on its way included: what was written to the screen before it
// returns shows before what is written after.
void progress_line_flush() EXCLUDES(console_model.lock, progress_screen_lock);

// Standard output or standard error has written `text` to the screen: the
// model follows the screen's cursor, as DOS's console shares one cursor
// between the streams and the console.
void progress_line_follow(const char* text, size_t length) EXCLUDES(console_model.lock, progress_screen_lock);

// Blanks the screen's line if anything was painted on it; safe in a signal
// handler.
void progress_line_erase_at_once();

// Blanks the line, and paints nothing from now on: the run ends. Safe
// wherever the run may end, a paint of this thread's included.
void progress_line_detach();

// The same from a thread that is not painting (a console's control
// handler): it waits for a paint under way, which would otherwise show
// after the blanking.
void progress_line_detach_from_another_thread() EXCLUDES(progress_screen_lock);

#endif
