// Text from the drive and the command line in a message, under DOS: code
// page 437 shows every byte as a character; only the control characters
// in a path, which the console would act on, are shown as "?".

#include <stdint.h>

#include "../output.h"

void print_stderr_shown(const char* text) {
  for (; *text != '\0'; ++text) print_stderr("%c", (uint8_t)*text < 0x20 ? '?' : *text);
}

uint8_t shown_drive_letter(uint8_t letter) { return letter; }
