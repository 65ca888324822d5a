// The country's separators from the host's numeric locale.
#ifndef MORVELIN_PLATFORM_LINUX_LOCALE_SEPARATORS_H
#define MORVELIN_PLATFORM_LINUX_LOCALE_SEPARATORS_H

#include <string>

#include "../hosted/nearest_separator.h"

// The ASCII character nearest the first character of `text`, decoded from
// the character set `codeset` (as nl_langinfo names it); an empty text, a
// malformed one, an unknown character set, or a character without a near
// ASCII one gives `fallback`.
char ascii_separator(const std::string& text, const char* codeset, char fallback);

// Whether `codeset` (as nl_langinfo names it) is UTF-8.
bool is_utf8_codeset(const char* codeset);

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
