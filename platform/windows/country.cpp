// The country settings on a Windows host: the user's locale's separators,
// made ASCII by the rule every host shares; the rest of DOS's record stays
// zero, since the report reads only those. The query never fails: a
// separator that cannot be had is the C locale's.

#include <string.h>
#include "windows_api.h"

#include "../../platform/country.h"
#include "../hosted/nearest_separator.h"

namespace {

// The ASCII character nearest the first character of the locale's
// `item`; `fallback` when there is none or it is not near one.
char locale_separator(LCTYPE item, char fallback) {
  wchar_t text[16];
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, text, sizeof text / sizeof text[0]) <= 1) return fallback;
  char32_t code = text[0];
  if (code >= 0xD800 && code < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000) {
    code = 0x10000 + ((code - 0xD800) << 10) + (char32_t)(text[1] - 0xDC00);
  }
  const char nearest = nearest_ascii_character(code);
  return nearest != '\0' ? nearest : fallback;
}

}  // namespace

int16_t get_country_info(CountryInfo* info) {
  memset(info, 0, sizeof *info);
  const char decimal = locale_separator(LOCALE_SDECIMAL, '.');
  info->decimal_separator[0] = decimal;
  info->thousands_separator[0] = thousands_separator_beside(locale_separator(LOCALE_STHOUSAND, '\0'), decimal);
  return 1;
}
