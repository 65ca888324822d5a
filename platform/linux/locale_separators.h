// The country's separators from the host's numeric locale.
#ifndef MORVELIN_PLATFORM_LINUX_LOCALE_SEPARATORS_H
#define MORVELIN_PLATFORM_LINUX_LOCALE_SEPARATORS_H

#include <string>

// The rule, in nearest_separator.cpp: code points in, ASCII out, so that a
// host with another locale interface can share it.

// The one ASCII character nearest `code`: a space of any kind becomes a
// blank, a right single quote an apostrophe; '\0' when none is near.
char nearest_ascii_character(char32_t code);

// The thousands separator to show beside `decimal`: `thousands` itself
// unless it is missing ('\0') or is `decimal`, so that no number can read
// as another ("." beside a decimal ",", else ",").
char thousands_separator_beside(char thousands, char decimal);

// The host's part, in locale_separators.cpp.

// The ASCII character nearest the first character of `text`, decoded from
// the character set `codeset` (as nl_langinfo names it); an empty text, a
// malformed one, an unknown character set, or a character without a near
// ASCII one gives `fallback`.
char ascii_separator(const std::string& text, const char* codeset, char fallback);

struct NumericSeparators {
  char decimal;
  char thousands;  // never the decimal one
};

// The separators of the numeric locale that the environment names, as the
// nearest ASCII characters ("." and "," where it has none near). Leaves
// LC_NUMERIC as the C locale's, so that formatted output keeps "." for the
// formatter to replace.
NumericSeparators numeric_locale_separators();

#endif
