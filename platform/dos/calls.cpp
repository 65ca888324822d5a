#include "calls.h"

bool dos_call(Registers* registers) {
  uint16_t carry;
  asm volatile(
      "int $0x21\n\t"
      "sbb %%si, %%si"
      : "+a"(registers->ax), "+b"(registers->bx), "+c"(registers->cx), "+d"(registers->dx), "=S"(carry)
      :
      : "memory", "cc", "edi");
  return carry == 0;
}

void video_call(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
  // Some BIOSes lose BP in their scroll functions.
  asm volatile(
      "push %%ebp\n\t"
      "int $0x10\n\t"
      "pop %%ebp"
      : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx)
      :
      : "memory", "cc", "esi", "edi");
}

void get_transfer_address(uint16_t* segment, uint16_t* offset) {
  uint16_t found_segment;
  uint16_t found_offset;
  asm volatile(
      "pushw %%es\n\t"
      "movb %[function], %%ah\n\t"
      "int $0x21\n\t"
      "mov %%es, %0\n\t"
      "popw %%es"
      : "=r"(found_segment), "=b"(found_offset)
      : [function] "i"(DOS_GET_TRANSFER_ADDRESS)
      : "eax", "memory", "cc");
  *segment = found_segment;
  *offset = found_offset;
}

void set_transfer_address(uint16_t segment, uint16_t offset) {
  asm volatile(
      "pushw %%ds\n\t"
      "mov %0, %%ds\n\t"
      "movb %[function], %%ah\n\t"
      "int $0x21\n\t"
      "popw %%ds"
      :
      : "r"(segment), "d"(offset), [function] "i"(DOS_SET_TRANSFER_ADDRESS)
      : "eax", "memory", "cc");
}

void dos_terminate(uint8_t status) {
  asm volatile("int $0x21" : : "a"(function_ax(DOS_TERMINATE, status)) : "memory");
  __builtin_unreachable();
}

bool dos_write(uint16_t handle, const char* text, uint16_t length) {
  Registers registers = {function_ax(DOS_WRITE), handle, length, near_offset(text)};
  return dos_call(&registers) && registers.ax == length;
}
