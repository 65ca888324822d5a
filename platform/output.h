// Formatted output to the standard streams and into text buffers. The
// conversions are printf's: %c %s %*s %-Ns %lu %u %.Nlf %%; a null text
// given to %s is written as "(null)".
// Part of the platform contract, which contract.h sets out whole.
#ifndef MORVELIN_PLATFORM_OUTPUT_H
#define MORVELIN_PLATFORM_OUTPUT_H

#include <stdint.h>

#include "platform_config.h"  // PLUS_MINUS_TEXT

void print_stdout(const char* format, ...) __attribute__((format(printf, 1, 2)));
void print_stderr(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes `text`, a path from the drive, to standard error as a message may
// show it: a control character, which would act on the screen, and on a
// host a byte that begins no character, as "?".
void print_stderr_shown(const char* text);

// The byte a message shows for the drive letter `letter`, which is whatever
// byte the command line began with. DOS writes any byte as a character of
// its code page; a host's terminal would take a control byte, or a byte
// that begins no character of its text, as something else.
uint8_t shown_drive_letter(uint8_t letter);

// Writes the text and its NUL into `buffer` of `size` bytes. Returns the
// number of characters written, or -1 when the text does not fit.
int16_t print_to_buffer(char* buffer, uint16_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

#endif
