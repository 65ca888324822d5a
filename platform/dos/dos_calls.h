// The machine's services as the DOS build reaches them: INT 21h, INT 10h
// and memory outside the program's own segment.
#ifndef MORVELIN_PLATFORM_DOS_DOS_CALLS_H
#define MORVELIN_PLATFORM_DOS_DOS_CALLS_H

#include <stdint.h>

struct Registers {
  uint16_t ax;
  uint16_t bx;
  uint16_t cx;
  uint16_t dx;
};

// INT 21h with DS = ES = the program's segment. Returns true when DOS
// clears the carry flag (success).
bool dos_call(Registers* registers);

// INT 10h, the video BIOS.
void video_call(Registers* registers);

// A near pointer as the 16-bit offset DOS takes in DX.
inline uint16_t near_offset(const void* pointer) { return (uint16_t)(uintptr_t)pointer; }

uint16_t program_segment();
uint8_t far_byte(uint16_t segment, uint16_t offset);
uint16_t far_word(uint16_t segment, uint16_t offset);
void far_store_word(uint16_t segment, uint16_t offset, uint16_t value);

// The disk transfer address, which DOS keeps as a far pointer.
void get_transfer_address(uint16_t* segment, uint16_t* offset);
void set_transfer_address(uint16_t segment, uint16_t offset);

__attribute__((noreturn)) void dos_terminate(uint8_t status);

// Writes with INT 21h function 40h; returns false on failure.
bool dos_write(uint16_t handle, const char* text, uint16_t length);

#endif
