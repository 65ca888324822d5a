// On DOS every byte is a character of the code page, so a drive letter is
// shown as it was given.

#include "../../platform/output.h"

uint8_t shown_drive_letter(uint8_t letter) { return letter; }
