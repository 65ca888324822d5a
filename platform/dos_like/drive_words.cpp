// Under DOS a word of the command line names a drive by its first byte,
// whatever follows: "D:\GAMES" is drive D:.

#include "../drive.h"

int16_t directory_drive_of(const char*, uint8_t*) { return WORD_NAMES_DRIVE; }

const char* directory_of_drive(uint8_t) { return 0; }
