#include "locale_separators.h"

#include <locale.h>
#include <string.h>

#include "../../platform/country.h"

namespace {

// The first code point of UTF-8 `text`, or -1 when it does not start with a
// well-formed one.
long first_code_point(const std::string& text) {
  const unsigned char lead = (unsigned char)text[0];
  const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || text.size() < (size_t)length) return -1;
  long code = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const unsigned char next = (unsigned char)text[i];
    if ((next >> 6) != 2) return -1;
    code = (code << 6) | (next & 0x3F);
  }
  return code;
}

bool is_space(long code) {
  return code == 0x20 || code == 0xA0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x202F ||
         code == 0x205F || code == 0x3000;
}

}  // namespace

char ascii_separator(const std::string& text, char fallback) {
  if (text.empty()) return fallback;
  const long code = first_code_point(text);
  if (code < 0) return (unsigned char)text[0] == 0xA0 ? ' ' : fallback;  // a single-byte no-break space
  if (is_space(code)) return ' ';
  if (code > 0x20 && code < 0x7F) return (char)code;
  switch (code) {
    case 0x2019: case 0x2018: case 0x02BC: case 0x2032: return '\'';
    case 0x066B: case 0x2E31: return '.';  // Arabic decimal separator, word separator middle dot
    case 0x066C: case 0x060C: case 0x201A: return ',';
    case 0x00B7: return '.';
    default: return fallback;
  }
}

int16_t get_country_info(CountryInfo* info) {
  memset(info, 0, sizeof *info);
  setlocale(LC_NUMERIC, "");
  const struct lconv* numeric = localeconv();
  info->thousands_separator[0] = ascii_separator(numeric->thousands_sep, ',');
  info->decimal_separator[0] = ascii_separator(numeric->decimal_point, '.');
  // Formatted output keeps "." for the formatter to replace.
  setlocale(LC_NUMERIC, "C");
  return 1;
}
