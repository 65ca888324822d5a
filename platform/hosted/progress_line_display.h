// The progress line as a screen may be sent it: clipped to the screen's
// width, and with every byte that could steer a terminal shown as "?".
#ifndef MORVELIN_PLATFORM_HOSTED_PROGRESS_LINE_DISPLAY_H
#define MORVELIN_PLATFORM_HOSTED_PROGRESS_LINE_DISPLAY_H

#include <string>

// The row's text as it is painted `columns` wide: control characters,
// malformed UTF-8 and (when the screen is not `utf8`) anything else past
// ASCII as "?", cut to fit columns - 1. `cursor` is the model's cursor
// column (from 0); on return, the screen's column that stands for it.
std::string progress_line_display(const std::string& row, unsigned columns, bool utf8, unsigned* cursor);

#endif
