// The progress line on the Windows console: the row the walk writes, held
// here and painted in place at most about 20 times a second, clipped to the
// window's width. A change that waits is painted before anything else is
// written to the console, and at the end.
#ifndef MORVELIN_PLATFORM_WINDOWS_PROGRESS_LINE_H
#define MORVELIN_PLATFORM_WINDOWS_PROGRESS_LINE_H

#include <stdint.h>

#include <string>

// Paints onto the console from now on, when standard input and standard
// output are both the console; else nothing is painted.
void progress_line_attach();

// The row's changes, at its cursor; columns count from 0.
void progress_line_write(const char* text);
void progress_line_clear_to_end();
uint16_t progress_line_column();
void progress_line_move_to(uint16_t column);

// Paints what the row holds and the console does not show yet.
void progress_line_flush();

// Standard output or standard error has written to the console: the row
// follows its cursor, as DOS's console shares one cursor between them.
void progress_line_follow();

// Blanks what was painted, and paints nothing from now on: the run ends.
// Safe from the console's control handler thread.
void progress_line_detach();

#endif
