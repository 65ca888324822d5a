// How many cells of a console window text takes, for the progress line,
// which must stay on its row.
#ifndef MORVELIN_PLATFORM_WINDOWS_CONSOLE_CELLS_H
#define MORVELIN_PLATFORM_WINDOWS_CONSOLE_CELLS_H

#include <stddef.h>
#include <stdint.h>

#include <string>

// The cells a printable code point takes: 2 for a wide or full-width
// character, 0 for a combining or zero-width one, else 1; -1 for a
// surrogate, which is no character. Past the Basic Multilingual Plane
// always 2: a window of wine's, as the console of older Windows, holds a
// surrogate pair in two cells, which a terminal shows as two replacement
// characters, and a newer console gives a character there 2 cells or
// fewer, so 2 never lets the line wrap.
int console_character_cells(uint32_t code_point);

// The cells of UTF-16 text, a surrogate pair read as one character; a lone
// surrogate, which the console shows as a replacement character, takes 1.
unsigned console_text_cells(const wchar_t* text, size_t length);
inline unsigned console_text_cells(const std::wstring& text) { return console_text_cells(text.data(), text.size()); }

// How many UTF-16 units from the start of `text` take at most `cells`
// cells, a surrogate pair never split.
size_t console_units_within_cells(const std::wstring& text, unsigned cells);

#endif
