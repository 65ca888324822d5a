// The machine's services as the DOS build reaches them: INT 21h and INT 10h.
// Every call the program makes of either goes through here, but for those of
// the assembly start-up before the compiled code can run (crt0.S) and the
// console's writing of cells through the video BIOS (console.cpp), which
// keeps its registers across two calls.
#ifndef MORVELIN_PLATFORM_DOS_CALLS_H
#define MORVELIN_PLATFORM_DOS_CALLS_H

#include <stdint.h>

#include "dos_functions.h"

// What DOS_IOCTL does, by the number it takes in AL.
enum IoctlFunction : uint8_t {
  IOCTL_GET_DEVICE_INFORMATION = 0x00,
};

// INT 10h functions, by the number the video BIOS takes in AH.
enum VideoFunction : uint8_t {
  VIDEO_SET_CURSOR = 0x02,
  VIDEO_SCROLL_UP = 0x06,
  VIDEO_WRITE_CHARACTER = 0x09,  // with its attribute, at the cursor
  VIDEO_TELETYPE = 0x0E,
};

// AX for a call: the function in AH, its sub-function or argument in AL.
constexpr uint16_t function_ax(uint8_t function, uint8_t al = 0) { return (uint16_t)(function << 8 | al); }

struct Registers {
  uint16_t ax;
  uint16_t bx;
  uint16_t cx;
  uint16_t dx;
};

// INT 21h with DS = ES = the program's segment. Returns true when DOS
// clears the carry flag (success).
bool dos_call(Registers* registers);

// INT 10h, the video BIOS, for the functions that answer nothing.
void video_call(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx);

// A near pointer as the 16-bit offset DOS takes in DX.
inline uint16_t near_offset(const void* pointer) { return (uint16_t)(uintptr_t)pointer; }

// The disk transfer address, which DOS keeps as a far pointer.
void get_transfer_address(uint16_t* segment, uint16_t* offset);
void set_transfer_address(uint16_t segment, uint16_t offset);

__attribute__((noreturn)) void dos_terminate(uint8_t status);

// Writes `length` bytes to `handle`; returns false on failure or a short write.
bool dos_write(uint16_t handle, const char* text, uint16_t length);

#endif
