// The rule that turns a country's separator into ASCII: code points in,
// ASCII out, so that every host, whatever its locale interface, shows the
// same separators for the same locale.
#ifndef MORVELIN_PLATFORM_HOSTED_NEAREST_SEPARATOR_H
#define MORVELIN_PLATFORM_HOSTED_NEAREST_SEPARATOR_H

// The one ASCII character nearest `code`: a space of any kind becomes a
// blank, a right single quote an apostrophe; '\0' when none is near.
char nearest_ascii_character(char32_t code);

// The thousands separator to show beside `decimal`: `thousands` itself
// unless it is missing ('\0') or is `decimal`, so that no number can read
// as another ("." beside a decimal ",", else ",").
char thousands_separator_beside(char thousands, char decimal);

#endif
