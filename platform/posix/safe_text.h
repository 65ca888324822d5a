// Text from the system (mount points, paths, file names) on its way to a
// terminal: nothing in it may steer the terminal.
#ifndef MORVELIN_PLATFORM_POSIX_SAFE_TEXT_H
#define MORVELIN_PLATFORM_POSIX_SAFE_TEXT_H

#include <stddef.h>
#include <stdint.h>

#include <string>

// The length of the character at `at` when it is well-formed UTF-8 and no
// control character (below 20h, 7Fh, U+0080 to U+009F), with its code point;
// else 0.
size_t safe_character_length(const std::string& text, size_t at, uint32_t* code_point);

// `text` with each control character, and each byte that begins no
// well-formed UTF-8 sequence, shown as "?".
std::string shown_safely(const std::string& text);

#endif
