#include "nearest_separator.h"

namespace {

bool is_space(char32_t code) {
  return code == 0x20 || code == 0xA0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x202F ||
         code == 0x205F || code == 0x3000;
}

}  // namespace

char nearest_ascii_character(char32_t code) {
  if (is_space(code)) return ' ';
  if (code > 0x20 && code < 0x7F) return (char)code;
  switch (code) {
    case 0x2019: case 0x2018: case 0x02BC: case 0x2032: return '\'';
    case 0x066B: case 0x2E31: case 0x00B7: return '.';  // Arabic decimal separator, middle dots
    case 0x066C: case 0x060C: case 0x201A: return ',';  // Arabic thousands separator and comma, low quote
    default: return '\0';
  }
}

char thousands_separator_beside(char thousands, char decimal) {
  if (thousands != '\0' && thousands != decimal) return thousands;
  return decimal == ',' ? '.' : ',';
}
