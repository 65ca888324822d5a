#include "locale_separators.h"

#include <errno.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <stdint.h>
#include <strings.h>

#include "../hosted/utf8.h"

namespace {

// What the C locale's text is in, for a numeric locale whose own cannot be
// learnt.
const char* const ASCII_CODESET = "ANSI_X3.4-1968";

// `text` converted from `codeset` into UTF-8; false when it is not
// well-formed there, or the character set is unknown.
bool converted_to_utf8(const std::string& text, const char* codeset, std::string* utf8) {
  const iconv_t converter = iconv_open("UTF-8", codeset);
  if (converter == (iconv_t)-1) return false;
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  bool well_formed = true;
  while (well_formed && in_left > 0) {
    char converted[64];
    char* out = converted;
    size_t out_left = sizeof converted;
    // E2BIG only says the rest did not fit: the loop goes on with it.
    well_formed = iconv(converter, &in, &in_left, &out, &out_left) != (size_t)-1 || errno == E2BIG;
    utf8->append(converted, sizeof converted - out_left);
  }
  iconv_close(converter);
  return well_formed;
}

// The first character of `text` in `codeset`, or -1 when the text is not
// well-formed there, wherever the fault is: a text cut short or spoilt
// after its first character is no separator to trust either. UTF-8 is read
// as it stands, any other character set once iconv has made it UTF-8.
long first_code_point(const std::string& text, const char* codeset) {
  std::string converted;
  if (!is_utf8_codeset(codeset) && !converted_to_utf8(text, codeset, &converted)) return -1;
  const std::string& utf8 = is_utf8_codeset(codeset) ? text : converted;
  long first = -1;
  for (size_t at = 0; at < utf8.size();) {
    uint32_t code_point = 0;
    const size_t length = utf8_sequence_length(utf8.data() + at, utf8.size() - at, &code_point);
    if (length == 0) return -1;
    if (at == 0) first = (long)code_point;
    at += length;
  }
  return first;
}

}  // namespace

bool is_utf8_codeset(const char* codeset) {
  return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
}

char ascii_separator(const std::string& text, const char* codeset, char fallback) {
  const long code = first_code_point(text, codeset);
  const char nearest = code < 0 ? '\0' : nearest_ascii_character((char32_t)code);
  return nearest != '\0' ? nearest : fallback;
}

NumericSeparators numeric_locale_separators() {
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
  NumericSeparators separators;
  separators.decimal = ascii_separator(numeric->decimal_point, codeset.c_str(), '.');
  const char thousands = ascii_separator(numeric->thousands_sep, codeset.c_str(), '\0');
  separators.thousands = thousands_separator_beside(thousands, separators.decimal);
  setlocale(LC_NUMERIC, "C");
  return separators;
}
