// Formatted text for the platforms that run on a host C library.
#ifndef MORVELIN_PLATFORM_HOSTED_HOSTED_FORMAT_H
#define MORVELIN_PLATFORM_HOSTED_HOSTED_FORMAT_H

#include <stdarg.h>

#include <string>

// The whole text that `format` makes of `arguments`.
std::string format_text(const char* format, va_list arguments);

#endif
