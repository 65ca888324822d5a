// A word of the command line in the form of a path names a directory.

#include "../drive.h"

int16_t directory_drive_of(const char*, uint8_t*) { return WORD_NAMES_DRIVE; }
