#include "dos_calls.h"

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

void video_call(Registers* registers) {
  // Some BIOSes lose BP in their scroll functions.
  asm volatile(
      "push %%ebp\n\t"
      "int $0x10\n\t"
      "pop %%ebp"
      : "+a"(registers->ax), "+b"(registers->bx), "+c"(registers->cx), "+d"(registers->dx)
      :
      : "memory", "cc", "esi", "edi");
}

uint16_t program_segment() {
  uint16_t segment;
  asm volatile("mov %%cs, %0" : "=r"(segment));
  return segment;
}

uint8_t far_byte(uint16_t segment, uint16_t offset) {
  uint8_t value;
  asm volatile(
      "mov %1, %%fs\n\t"
      "movb %%fs:(%2), %0"
      : "=q"(value)
      : "r"(segment), "r"((uint32_t)offset)
      : "memory");
  return value;
}

uint16_t far_word(uint16_t segment, uint16_t offset) {
  return (uint16_t)(far_byte(segment, offset) | (far_byte(segment, (uint16_t)(offset + 1)) << 8));
}

void far_store_word(uint16_t segment, uint16_t offset, uint16_t value) {
  asm volatile(
      "mov %0, %%fs\n\t"
      "movw %2, %%fs:(%1)"
      :
      : "r"(segment), "r"((uint32_t)offset), "r"(value)
      : "memory");
}

void get_transfer_address(uint16_t* segment, uint16_t* offset) {
  uint16_t found_segment;
  uint16_t found_offset;
  asm volatile(
      "pushw %%es\n\t"
      "movb $0x2F, %%ah\n\t"
      "int $0x21\n\t"
      "mov %%es, %0\n\t"
      "popw %%es"
      : "=r"(found_segment), "=b"(found_offset)
      :
      : "eax", "memory", "cc");
  *segment = found_segment;
  *offset = found_offset;
}

void set_transfer_address(uint16_t segment, uint16_t offset) {
  asm volatile(
      "pushw %%ds\n\t"
      "mov %0, %%ds\n\t"
      "movb $0x1A, %%ah\n\t"
      "int $0x21\n\t"
      "popw %%ds"
      :
      : "r"(segment), "d"(offset)
      : "eax", "memory", "cc");
}

void dos_terminate(uint8_t status) {
  asm volatile("int $0x21" : : "a"((uint16_t)(0x4C00 | status)) : "memory");
  __builtin_unreachable();
}

bool dos_write(uint16_t handle, const char* text, uint16_t length) {
  Registers registers = {0x4000, handle, length, near_offset(text)};
  return dos_call(&registers) && registers.ax == length;
}
