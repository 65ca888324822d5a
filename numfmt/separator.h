// Which separator character a formatter uses.
#ifndef MORVELIN_NUMFMT_SEPARATOR_H
#define MORVELIN_NUMFMT_SEPARATOR_H

// The first character of `requested` when it has one; else the country's,
// and when the country gave none (its query failed), `fallback`.
char choose_separator(const char* requested, const char* country, char fallback);

#endif
