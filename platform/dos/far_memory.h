// Memory outside the program's own segment, read: the program segment
// prefix, the environment, DOS's handle table. (The console reaches the
// BIOS data area and screen memory with accesses of its own, inline.)
#ifndef MORVELIN_PLATFORM_DOS_FAR_MEMORY_H
#define MORVELIN_PLATFORM_DOS_FAR_MEMORY_H

#include <stdint.h>

// The segment of the program, which begins with its segment prefix.
uint16_t program_segment();

uint8_t far_byte(uint16_t segment, uint16_t offset);
uint16_t far_word(uint16_t segment, uint16_t offset);

#endif
