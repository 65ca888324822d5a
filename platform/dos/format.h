// The project's own formatted output, for a target with no C library: the
// conversions %c, %s, %u, %lu, %lf and %%, with widths (also *), "-" and
// precisions. A real's text is the correctly rounded decimal of its exact
// binary value, ties to even, as glibc writes it; a null text given to %s is
// written as "(null)".
#ifndef MORVELIN_PLATFORM_DOS_FORMAT_H
#define MORVELIN_PLATFORM_DOS_FORMAT_H

#include <stdarg.h>
#include <stdint.h>

typedef void (*FormatSink)(void* context, const char* text, uint16_t length);

// Hands the text to `sink` piece by piece; returns its length.
int32_t format_to_sink(FormatSink sink, void* context, const char* format, va_list arguments);

// Writes the text and a NUL into `buffer`. Returns the text's length, or -1
// when it does not fit (the buffer then holds as much as fits).
int16_t format_to_buffer(char* buffer, uint16_t size, const char* format, va_list arguments);

#endif
