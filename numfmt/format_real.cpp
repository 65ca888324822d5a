#include "../platform/output.h"
#include "extended_real.h"
#include "numfmt.h"
#include "separator.h"

static char real_text[REAL_TEXT_SIZE];

const char* format_real(float value, const char* format, const char* separator) {
  const char mark = choose_separator(separator, country_info.decimal_separator, '.');
  if (print_to_buffer(real_text, sizeof real_text, format, single_to_double(value)) < 0) return 0;
  for (char* at = real_text; *at != '\0'; ++at) {
    if (*at == '.') {
      *at = mark;
      break;
    }
  }
  return real_text;
}
