#include "far_memory.h"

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
