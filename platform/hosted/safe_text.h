// Text from the system (mount points, paths, file names) on its way to a
// terminal: nothing in it may steer the terminal.
#ifndef MORVELIN_PLATFORM_HOSTED_SAFE_TEXT_H
#define MORVELIN_PLATFORM_HOSTED_SAFE_TEXT_H

#include <stdint.h>

#include <string>

// Below 20h, 7Fh, and U+0080 to U+009F: what a terminal takes as a command.
bool is_control_character(uint32_t code_point);

// `text` with each control character, and each byte that begins no
// well-formed UTF-8 sequence, shown as "?".
std::string shown_safely(const std::string& text);

#endif
