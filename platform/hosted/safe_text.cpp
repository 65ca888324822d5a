#include "safe_text.h"

#include "utf8.h"

bool is_control_character(uint32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

std::string shown_safely(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    uint32_t code_point = 0;
    const size_t length = utf8_sequence_length(text.data() + at, text.size() - at, &code_point);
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
