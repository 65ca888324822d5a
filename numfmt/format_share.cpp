#include "../platform/output.h"
#include "numfmt.h"
#include "separator.h"

static char share_text[SHARE_TEXT_SIZE];

uint16_t share_in_tenths(const WideUint& part, const WideUint& whole) {
  if (wide_is_zero(whole)) return 0;
  // Rounded to the nearest tenth, a half up: (2000 part + whole) / 2 whole.
  WideUint doubled_whole = whole;
  wide_add(&doubled_whole, whole);
  WideUint scaled = wide_multiply(part, 2000);
  wide_add(&scaled, whole);
  return (uint16_t)wide_low_u64(wide_divide(scaled, doubled_whole));
}

const char* format_tenths(uint16_t tenths) {
  const char mark = choose_separator(0, country_info.decimal_separator, '.');
  print_to_buffer(share_text, sizeof share_text, "%u%c%u", (unsigned)(tenths / 10), mark, (unsigned)(tenths % 10));
  return share_text;
}
