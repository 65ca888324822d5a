#include "safe_text.h"

size_t utf8_sequence_length(const std::string& text, size_t at, uint32_t* code_point) {
  const unsigned char lead = (unsigned char)text[at];
  size_t length;
  uint32_t code;
  uint32_t least;
  if (lead < 0x80) return *code_point = lead, 1;
  if ((lead & 0xE0) == 0xC0) length = 2, code = lead & 0x1F, least = 0x80;
  else if ((lead & 0xF0) == 0xE0) length = 3, code = lead & 0x0F, least = 0x800;
  else if ((lead & 0xF8) == 0xF0) length = 4, code = lead & 0x07, least = 0x10000;
  else return 0;
  if (at + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = (unsigned char)text[at + k];
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  *code_point = code;
  return length;
}

bool is_control_character(uint32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

std::string shown_safely(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    uint32_t code_point = 0;
    const size_t length = utf8_sequence_length(text, at, &code_point);
    if (length == 0 || is_control_character(code_point)) {
      shown += '?';
    } else {
      shown.append(text, at, length);
    }
    // A malformed byte goes alone, so that what follows it is read afresh.
    at += length == 0 ? 1 : length;
  }
  return shown;
}
