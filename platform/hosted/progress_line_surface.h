// The screen the progress line is painted on, as each host has its own: a
// terminal sent escape sequences, or a console window painted through its
// API. The painting (progress_line.cpp) decides what and when; the screen
// only shows it. What paints comes under the screen's lock
// (progress_screen_lock), never under the console model's.
#ifndef MORVELIN_PLATFORM_HOSTED_PROGRESS_LINE_SURFACE_H
#define MORVELIN_PLATFORM_HOSTED_PROGRESS_LINE_SURFACE_H

#include <stdint.h>

#include <string>

#include "progress_line.h"

// Whether there is a screen to paint on; with either lock or none.
bool progress_surface_present();

// Shows `row` (the model's text, up to its last character that is not
// blank) in place of what the line showed, the cursor at the model's column
// `cursor`; clipped to the screen's width.
void progress_surface_paint(const std::string& row, unsigned cursor) REQUIRES(progress_screen_lock);

// Standard output or standard error has just written to the screen: the
// line is where the cursor is now, and shows what the model holds.
void progress_surface_followed() REQUIRES(progress_screen_lock);

// Blanks the line, which a paint has reached, without a lock: from a
// signal handler, or wherever the run ends, within a paint included.
void progress_surface_erase_at_once();

// Nanoseconds from some fixed moment, for the interval between paints; a
// clock coarse to a few milliseconds is fine.
long long progress_surface_clock_ns();

// How many columns a printable code point takes on the screen; below 0 when
// the screen cannot show it.
int progress_surface_columns(uint32_t code_point);

#endif
