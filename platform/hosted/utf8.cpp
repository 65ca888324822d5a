#include "utf8.h"

size_t utf8_sequence_length(const char* text, size_t length, uint32_t* code_point) {
  if (length == 0) return 0;
  const unsigned char lead = (unsigned char)text[0];
  size_t sequence;
  uint32_t code;
  uint32_t least;  // below it, the same code point has a shorter form
  if (lead < 0x80) return *code_point = lead, 1;
  if ((lead & 0xE0) == 0xC0) sequence = 2, code = lead & 0x1F, least = 0x80;
  else if ((lead & 0xF0) == 0xE0) sequence = 3, code = lead & 0x0F, least = 0x800;
  else if ((lead & 0xF8) == 0xF0) sequence = 4, code = lead & 0x07, least = 0x10000;
  else return 0;
  if (sequence > length) return 0;
  for (size_t k = 1; k < sequence; ++k) {
    const unsigned char next = (unsigned char)text[k];
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  *code_point = code;
  return sequence;
}
