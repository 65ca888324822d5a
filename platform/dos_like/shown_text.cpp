// A path in a message, under DOS: code page 437 shows every byte but the
// control characters, which the console would act on.

#include <stdint.h>

#include "../output.h"

void print_stderr_shown(const char* text) {
  for (; *text != '\0'; ++text) print_stderr("%c", (uint8_t)*text < 0x20 ? '?' : *text);
}
