// Reading UTF-8: the one decoder of the host programs, for names on their
// way to the screen and for the Linux locale's separators alike.
#ifndef MORVELIN_PLATFORM_HOSTED_UTF8_H
#define MORVELIN_PLATFORM_HOSTED_UTF8_H

#include <stddef.h>
#include <stdint.h>

// The length of the well-formed UTF-8 sequence that the `length` bytes at
// `text` begin with, its code point in `code_point`; 0 when they begin with
// none: a continuation byte, a byte that begins no sequence, a sequence cut
// short, an overlong form, a surrogate (U+D800 to U+DFFF) or a code point
// past U+10FFFF. A reader that goes on past a 0 skips one byte, so that
// what follows it is read afresh.
size_t utf8_sequence_length(const char* text, size_t length, uint32_t* code_point);

#endif
