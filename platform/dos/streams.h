// Standard output and standard error as DOS text streams.
#ifndef MORVELIN_PLATFORM_DOS_STREAMS_H
#define MORVELIN_PLATFORM_DOS_STREAMS_H

#include <stdarg.h>

struct Stream;

extern Stream standard_output;
extern Stream standard_error;

// Writes the text that `format` makes of `arguments` to `stream`.
void stream_print(Stream* stream, const char* format, va_list arguments);

// Writes what standard output holds back.
void flush_standard_streams();

#endif
