// The console on a terminal: the progress line is kept as a one-row model
// of the DOS console window, and the model's row is painted onto the
// terminal, clipped to its width and with every byte that could steer the
// terminal shown as "?".
#ifndef MORVELIN_PLATFORM_POSIX_PROGRESS_LINE_H
#define MORVELIN_PLATFORM_POSIX_PROGRESS_LINE_H

#include <string>

// Paints onto `terminal` from now on (-1: paints nothing); `utf8` when it
// shows UTF-8.
void progress_line_attach(int terminal, bool utf8);

// Paints what the model holds and the terminal does not show yet.
void progress_line_flush();

// Standard output or standard error has written `text` to the terminal: the
// model follows the terminal's cursor, as DOS's console shares one cursor
// between the streams and the console.
void progress_line_follow(const char* text, size_t length);

// Blanks the terminal's line if anything was painted on it; safe in a
// signal handler.
void progress_line_erase_at_once();

// Blanks the line, and paints nothing from now on: the run ends. Safe
// wherever the run may end, a paint of this thread's included.
void progress_line_detach();

// The row's text as it is painted `columns` wide: control characters,
// malformed UTF-8 and (when the terminal is not `utf8`) anything else past
// ASCII as "?", cut to fit columns - 1. `cursor` is the model's cursor
// column (from 0); on return, the terminal column that stands for it.
std::string progress_line_display(const std::string& row, unsigned columns, bool utf8, unsigned* cursor);

#endif
