// Text from the system as a JSON string: names and paths may hold any
// bytes, and a JSON document holds only UTF-8.
#ifndef MORVELIN_PLATFORM_HOSTED_JSON_TEXT_H
#define MORVELIN_PLATFORM_HOSTED_JSON_TEXT_H

#include <string>

// `text` with each byte that begins no well-formed UTF-8 sequence replaced
// by U+FFFD, and everything else kept as it is.
std::string well_formed_utf8(const std::string& text);

// The JSON string literal, quotes included, for `text` made well-formed:
// quotes, backslashes and control characters escaped, the rest as UTF-8.
std::string json_string(const std::string& text);

#endif
