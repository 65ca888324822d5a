// Text from the drive and the command line in a message, on a host: shown
// as the progress line shows names. A drive letter is a byte that may be no
// character on its own (a control byte, or the first byte of a UTF-8
// sequence taken alone); the command line's empty argument, whose first
// byte is its NUL, is one of them.

#include "../output.h"
#include "directory_drive.h"
#include "safe_text.h"

void print_stderr_shown(const char* text) { print_stderr("%s", shown_safely(shown_walk_path(text)).c_str()); }

// A byte from 80h up begins no character on its own, and 7Fh and below 20h
// are control characters: as shown_safely shows them.
uint8_t shown_drive_letter(uint8_t letter) { return letter < 0x20 || letter >= 0x7F ? '?' : letter; }
