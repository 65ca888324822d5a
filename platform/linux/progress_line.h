// The progress line on a terminal: the console model's row
// (console_model.h) painted onto the terminal at most about 20 times a
// second, and a change that waits is painted all the same within that
// interval, by a painter thread.
#ifndef MORVELIN_PLATFORM_LINUX_PROGRESS_LINE_H
#define MORVELIN_PLATFORM_LINUX_PROGRESS_LINE_H

#include <stddef.h>

#include "console_model.h"

// Paints onto `terminal` from now on (-1: paints nothing); `utf8` when it
// shows UTF-8.
void progress_line_attach(int terminal, bool utf8) EXCLUDES(console_model.lock);

// The console has changed the model: paints it now when the last paint is
// old enough, else leaves it to the painter.
void progress_line_changed() REQUIRES(console_model.lock);

// Paints what the model holds and the terminal does not show yet.
void progress_line_flush() EXCLUDES(console_model.lock);

// Standard output or standard error has written `text` to the terminal: the
// model follows the terminal's cursor, as DOS's console shares one cursor
// between the streams and the console.
void progress_line_follow(const char* text, size_t length) EXCLUDES(console_model.lock);

// Blanks the terminal's line if anything was painted on it; safe in a
// signal handler.
void progress_line_erase_at_once();

// Blanks the line, and paints nothing from now on: the run ends. Safe
// wherever the run may end, a paint of this thread's included.
void progress_line_detach();

#endif
