// KALDOREX, the number formatter: integers and reals as text, with the
// thousands and decimal separators of the user's country.
#ifndef MORVELIN_NUMFMT_NUMFMT_H
#define MORVELIN_NUMFMT_NUMFMT_H

#include <stdint.h>

#include "../platform/country.h"
#include "wide_uint.h"

enum : uint16_t {
  GROUPED_TEXT_SIZE = 27,  // -9,223,372,036,854,775,808 and the NUL
  // The 78 digits of 2^256 - 1, a separator between every three, the NUL.
  WIDE_GROUPED_TEXT_SIZE = 78 + 25 + 1,
  // The largest single-precision value, 39 digits, with a sign, the point
  // and three decimals, and the NUL; no more decimals are asked for.
  REAL_TEXT_SIZE = 1 + 39 + 1 + 3 + 1,
  SHARE_TEXT_SIZE = 8,  // 100.0 and the NUL, with room to spare
  WIDE_DECIMAL_TEXT_SIZE = 78 + 1,  // the digits of 2^256 - 1 and the NUL
};

// Filled once at start-up; all zero when the country query failed.
extern CountryInfo country_info;

// Asks the system for the country settings; a start-up routine.
void load_country_info();

// The decimal text of `value` with `separator` (its first character; null or
// empty: the country's) between groups of three digits. The text lives in
// one static buffer that the next call overwrites; null when the heap has no
// room for the scratch digits.
const char* format_grouped(int64_t value, const char* separator);

// The same for a wide unsigned value, in the same buffer.
const char* format_grouped_wide(const WideUint& value, const char* separator);

// The digits of `value` alone, for a reader that is no person, into `text`
// of at least WIDE_DECIMAL_TEXT_SIZE bytes.
void format_decimal_wide(const WideUint& value, char* text);

// `value` formatted by `format` (one conversion of a double), with the first
// "." replaced by `separator` (its first character; null or empty: the
// country's). The text lives in a static buffer of its own that the next call
// overwrites; null when the text does not fit it.
const char* format_real(float value, const char* format, const char* separator);

// `part` of `whole` in tenths of a percent, rounded to the nearest (a half
// up), computed exactly; 0 for a whole of 0. `part` is at most `whole`.
uint16_t share_in_tenths(const WideUint& part, const WideUint& whole);

// `tenths` tenths as a number with one decimal and the country's decimal
// separator, such as 12.5 for 125. The text lives in a static buffer of its
// own that the next call overwrites.
const char* format_tenths(uint16_t tenths);

#endif
