// The country's separators from the host's numeric locale.
#ifndef MORVELIN_PLATFORM_POSIX_LOCALE_SEPARATORS_H
#define MORVELIN_PLATFORM_POSIX_LOCALE_SEPARATORS_H

#include <string>

// The one ASCII character nearest the locale's separator text: a space of
// any kind becomes a blank, a right single quote an apostrophe; an empty
// text, or one without a near ASCII character, gives `fallback`.
char ascii_separator(const std::string& text, char fallback);

#endif
