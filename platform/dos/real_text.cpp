#include "real_text.h"

namespace {

// Enough for every double's exact value as an integer: at the least
// exponent, in units of 10^-1074, below 2^53 times 5^1074 (2,547 bits); the
// largest double, below 2^1024, times 10^40.
const uint16_t LIMBS = 80;

struct BigNumber {
  uint32_t limbs[LIMBS];  // least significant first
  uint16_t used;          // limbs in use; no leading zero limb
};

void trim(BigNumber* number) {
  while (number->used > 0 && number->limbs[number->used - 1] == 0) --number->used;
}

void set_u64(BigNumber* number, uint64_t value) {
  number->limbs[0] = (uint32_t)value;
  number->limbs[1] = (uint32_t)(value >> 32);
  number->used = 2;
  trim(number);
}

// number * factor + addend.
void multiply_add(BigNumber* number, uint32_t factor, uint32_t addend) {
  uint64_t carry = addend;
  for (uint16_t i = 0; i < number->used; ++i) {
    carry += (uint64_t)number->limbs[i] * factor;
    number->limbs[i] = (uint32_t)carry;
    carry >>= 32;
  }
  if (carry != 0 && number->used < LIMBS) number->limbs[number->used++] = (uint32_t)carry;
}

// number * base^count, by factors that fit in 32 bits.
void multiply_power(BigNumber* number, uint32_t base, uint32_t count) {
  while (count > 0) {
    uint32_t factor = 1;
    for (; count > 0 && factor <= 0xFFFFFFFFu / base; --count) factor *= base;
    multiply_add(number, factor, 0);
  }
}

// Divides by `divisor` and returns the remainder.
uint32_t divide_small(BigNumber* number, uint32_t divisor) {
  uint64_t remainder = 0;
  for (uint16_t i = number->used; i-- > 0;) {
    const uint64_t current = (remainder << 32) | number->limbs[i];
    number->limbs[i] = (uint32_t)(current / divisor);
    remainder = current % divisor;
  }
  trim(number);
  return (uint32_t)remainder;
}

uint16_t copy_text(const char* source, char* text) {
  uint16_t length = 0;
  while (source[length] != '\0') {
    text[length] = source[length];
    ++length;
  }
  return length;
}

}  // namespace

uint16_t real_fixed_text(double value, int32_t precision, char text[REAL_TEXT_LIMIT]) {
  if (precision > REAL_PRECISION_LIMIT) precision = REAL_PRECISION_LIMIT;
  if (precision < 0) precision = 0;

  uint64_t bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const uint32_t exponent_field = (uint32_t)(bits >> 52) & 0x7FF;
  const uint64_t fraction = bits & (((uint64_t)1 << 52) - 1);

  uint16_t length = 0;
  if (negative) text[length++] = '-';
  if (exponent_field == 0x7FF) return length + copy_text(fraction != 0 ? "nan" : "inf", text + length);

  // value = mantissa * 2^exponent = scaled / 10^decimals, exactly: a
  // negative power of two is a power of five in decimals.
  const uint64_t mantissa = exponent_field == 0 ? fraction : fraction | ((uint64_t)1 << 52);
  const int32_t exponent = exponent_field == 0 ? -1074 : (int32_t)exponent_field - 1075;
  BigNumber scaled;
  set_u64(&scaled, mantissa);
  const uint32_t decimals = exponent < 0 ? (uint32_t)-exponent : 0;
  if (exponent >= 0) multiply_power(&scaled, 2, (uint32_t)exponent);
  else multiply_power(&scaled, 5, decimals);

  // Then to `precision` decimals: zeros added, or digits dropped with the
  // rounding to nearest, ties to even.
  if (decimals <= (uint32_t)precision) {
    multiply_power(&scaled, 10, (uint32_t)precision - decimals);
  } else {
    uint32_t dropped = decimals - (uint32_t)precision;
    bool below_first = false;  // a digit other than 0 below the first dropped one
    while (dropped > 1) {
      uint32_t power = 1;
      for (; dropped > 1 && power < 1000000000; --dropped) power *= 10;
      if (divide_small(&scaled, power) != 0) below_first = true;
    }
    const uint32_t first = divide_small(&scaled, 10);
    const bool odd = scaled.used > 0 && (scaled.limbs[0] & 1) != 0;
    if (first > 5 || (first == 5 && (below_first || odd))) multiply_add(&scaled, 1, 1);
  }

  char reversed[REAL_TEXT_LIMIT];
  uint16_t digits = 0;
  do {
    reversed[digits++] = (char)('0' + divide_small(&scaled, 10));
  } while (scaled.used > 0);
  while (digits < precision + 1) reversed[digits++] = '0';

  for (uint16_t i = digits; i-- > 0;) {
    text[length++] = reversed[i];
    if (i == precision && precision > 0) text[length++] = '.';
  }
  return length;
}
