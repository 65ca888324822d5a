// The progress line: the console model's row (console_model.h) painted onto
// the host's screen (progress_line_surface.h) at most about 20 times a
// second, and a change that waits is painted all the same within that
// interval, by a painter thread.
#ifndef MORVELIN_PLATFORM_HOSTED_PROGRESS_LINE_H
#define MORVELIN_PLATFORM_HOSTED_PROGRESS_LINE_H

#include <stddef.h>

#include "console_model.h"

// The screen is set up (progress_surface_present()): painting begins, and
// the painter with it.
void progress_line_attach() EXCLUDES(console_model.lock);

// The console has changed the model: paints it now when the last paint is
// old enough, else leaves it to the painter.
void progress_line_changed() REQUIRES(console_model.lock);

// Paints what the model holds and the screen does not show yet.
void progress_line_flush() EXCLUDES(console_model.lock);

// Standard output or standard error has written `text` to the screen: the
// model follows the screen's cursor, as DOS's console shares one cursor
// between the streams and the console.
void progress_line_follow(const char* text, size_t length) EXCLUDES(console_model.lock);

// Blanks the screen's line if anything was painted on it; safe in a signal
// handler.
void progress_line_erase_at_once();

// Blanks the line, and paints nothing from now on: the run ends. Safe
// wherever the run may end, a paint of this thread's included.
void progress_line_detach();

// The same from a thread that is not painting (a console's control
// handler): it waits for a paint under way, which would otherwise show
// after the blanking.
void progress_line_detach_from_another_thread() EXCLUDES(console_model.lock);

#endif
