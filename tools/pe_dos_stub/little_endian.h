// The PE and MZ headers' fields, little-endian at a byte offset.
#ifndef MORVELIN_TOOLS_PE_DOS_STUB_LITTLE_ENDIAN_H
#define MORVELIN_TOOLS_PE_DOS_STUB_LITTLE_ENDIAN_H

#include <stdint.h>

#include <vector>

// Nothing here checks the range, so the caller ensures that at + 1 lies inside the vector. The
// bytes 4D 5A give 5A4D.
inline uint16_t get16(const std::vector<uint8_t>& bytes, size_t at) {
  return (uint16_t)(bytes[at] | bytes[at + 1] << 8);
}

inline uint32_t get32(const std::vector<uint8_t>& bytes, size_t at) {
  return (uint32_t)get16(bytes, at) | (uint32_t)get16(bytes, at + 2) << 16;
}

inline void put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = (uint8_t)value;
  bytes[at + 1] = (uint8_t)(value >> 8);
}

// The low half goes first: 00004550 is stored as 50 45 00 00.
inline void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  put16(bytes, at, (uint16_t)value);
  put16(bytes, at + 2, (uint16_t)(value >> 16));
}

#endif
