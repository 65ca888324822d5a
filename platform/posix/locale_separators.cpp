#include "locale_separators.h"

#include <errno.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <string.h>

#include "../../platform/country.h"

namespace {

// What the C locale's text is in, for a numeric locale whose own cannot be
// learnt.
const char* const ASCII_CODESET = "ANSI_X3.4-1968";

// The first character of `text` in `codeset`, or -1 when the text is not
// well-formed there, wherever the fault is: a text cut short or spoilt
// after its first character is no separator to trust either.
long first_code_point(const std::string& text, const char* codeset) {
  const iconv_t converter = iconv_open("UTF-32BE", codeset);
  if (converter == (iconv_t)-1) return -1;
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  long first = -1;
  bool well_formed = true;
  while (well_formed && in_left > 0) {
    unsigned char decoded[64];
    char* out = (char*)decoded;
    size_t out_left = sizeof decoded;
    // E2BIG only says the rest did not fit: the loop goes on with it.
    well_formed = iconv(converter, &in, &in_left, &out, &out_left) != (size_t)-1 || errno == E2BIG;
    if (first < 0 && out_left <= sizeof decoded - 4) {
      first = (long)decoded[0] << 24 | (long)decoded[1] << 16 | (long)decoded[2] << 8 | decoded[3];
    }
  }
  iconv_close(converter);
  return well_formed ? first : -1;
}

}  // namespace

char ascii_separator(const std::string& text, const char* codeset, char fallback) {
  const long code = first_code_point(text, codeset);
  const char nearest = code < 0 ? '\0' : nearest_ascii_character((char32_t)code);
  return nearest != '\0' ? nearest : fallback;
}

int16_t get_country_info(CountryInfo* info) {
  memset(info, 0, sizeof *info);
  setlocale(LC_NUMERIC, "");
  // The separators are in the character set of the numeric locale, which
  // need not be that of the rest (LC_CTYPE) nor UTF-8: LC_CTYPE is set to
  // the numeric locale for as long as it takes to ask. (newlocale would do
  // without, but leaks what it loads from a LOCPATH.)
  const std::string character_locale = setlocale(LC_CTYPE, nullptr);
  const std::string numeric_locale = setlocale(LC_NUMERIC, nullptr);
  const std::string codeset =
      setlocale(LC_CTYPE, numeric_locale.c_str()) != nullptr ? nl_langinfo(CODESET) : ASCII_CODESET;
  setlocale(LC_CTYPE, character_locale.c_str());
  const struct lconv* numeric = localeconv();
  const char decimal = ascii_separator(numeric->decimal_point, codeset.c_str(), '.');
  info->decimal_separator[0] = decimal;
  const char thousands = ascii_separator(numeric->thousands_sep, codeset.c_str(), '\0');
  info->thousands_separator[0] = thousands_separator_beside(thousands, decimal);
  // Formatted output keeps "." for the formatter to replace.
  setlocale(LC_NUMERIC, "C");
  return 1;
}
