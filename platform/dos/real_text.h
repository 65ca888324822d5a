// Fixed-point decimal text of a double, exact: the decimal nearest the
// double's binary value at the given number of decimals, ties to even.
#ifndef MORVELIN_PLATFORM_DOS_REAL_TEXT_H
#define MORVELIN_PLATFORM_DOS_REAL_TEXT_H

#include <stdint.h>

enum : uint16_t {
  REAL_PRECISION_LIMIT = 40,  // more decimals are written as this many
  REAL_TEXT_LIMIT = 360,      // a sign, 309 digits, the point, 40 decimals
};

// Writes the text as %.<precision>f does (no NUL) and returns its length.
uint16_t real_fixed_text(double value, int32_t precision, char text[REAL_TEXT_LIMIT]);

#endif
