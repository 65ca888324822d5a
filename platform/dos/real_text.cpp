#include "real_text.h"

namespace {

// Enough for the largest double's integer, 2^1024, times 10^40.
const uint16_t LIMBS = 40;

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

void multiply_small(BigNumber* number, uint32_t factor) {
  uint64_t carry = 0;
  for (uint16_t i = 0; i < number->used; ++i) {
    carry += (uint64_t)number->limbs[i] * factor;
    number->limbs[i] = (uint32_t)carry;
    carry >>= 32;
  }
  if (carry != 0 && number->used < LIMBS) number->limbs[number->used++] = (uint32_t)carry;
}

void shift_left(BigNumber* number, uint16_t bits) {
  const uint16_t whole = bits / 32;
  const uint16_t part = bits % 32;
  uint16_t used = number->used + whole + 1;
  if (used > LIMBS) used = LIMBS;
  for (uint16_t i = used; i-- > 0;) {
    const int32_t source = (int32_t)i - whole;
    const uint32_t high = source >= 0 && source < number->used ? number->limbs[source] : 0;
    const uint32_t low = source >= 1 && source - 1 < number->used ? number->limbs[source - 1] : 0;
    number->limbs[i] = part == 0 ? high : (high << part) | (low >> (32 - part));
  }
  number->used = used;
  trim(number);
}

bool bit_at(const BigNumber& number, uint32_t bit) {
  const uint32_t limb = bit / 32;
  return limb < number.used && ((number.limbs[limb] >> (bit % 32)) & 1) != 0;
}

bool any_bit_below(const BigNumber& number, uint32_t bit) {
  for (uint32_t limb = 0; limb < number.used && limb * 32 < bit; ++limb) {
    const uint32_t bits_here = bit - limb * 32 >= 32 ? 32 : bit - limb * 32;
    const uint32_t mask = bits_here == 32 ? 0xFFFFFFFFu : ((uint32_t)1 << bits_here) - 1;
    if ((number.limbs[limb] & mask) != 0) return true;
  }
  return false;
}

// number / 2^bits, rounded to nearest, ties to even.
void shift_right_rounding(BigNumber* number, uint32_t bits) {
  const bool half = bits > 0 && bit_at(*number, bits - 1);
  const bool beyond_half = bits > 1 && any_bit_below(*number, bits - 1);
  const uint32_t whole = bits / 32;
  const uint32_t part = bits % 32;
  BigNumber shifted = {};
  for (uint32_t i = 0; i + whole < number->used; ++i) {
    const uint32_t low = number->limbs[i + whole];
    const uint32_t high = i + whole + 1 < number->used ? number->limbs[i + whole + 1] : 0;
    shifted.limbs[i] = part == 0 ? low : (low >> part) | (high << (32 - part));
    shifted.used = (uint16_t)(i + 1);
  }
  trim(&shifted);
  const bool odd = shifted.used > 0 && (shifted.limbs[0] & 1) != 0;
  if (half && (beyond_half || odd)) {
    // Add one.
    uint16_t i = 0;
    for (; i < shifted.used; ++i) {
      if (++shifted.limbs[i] != 0) break;
    }
    if (i == shifted.used && shifted.used < LIMBS) shifted.limbs[shifted.used++] = 1;
  }
  *number = shifted;
}

// Divides by 10 and returns the remainder.
uint32_t divide_by_ten(BigNumber* number) {
  uint64_t remainder = 0;
  for (uint16_t i = number->used; i-- > 0;) {
    const uint64_t current = (remainder << 32) | number->limbs[i];
    number->limbs[i] = (uint32_t)(current / 10);
    remainder = current % 10;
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

  // value = mantissa * 2^exponent, exactly.
  const uint64_t mantissa = exponent_field == 0 ? fraction : fraction | ((uint64_t)1 << 52);
  const int32_t exponent = exponent_field == 0 ? -1074 : (int32_t)exponent_field - 1075;

  // scaled = value * 10^precision, rounded to an integer.
  BigNumber scaled;
  set_u64(&scaled, mantissa);
  for (int32_t i = 0; i < precision; ++i) multiply_small(&scaled, 10);
  if (exponent >= 0) shift_left(&scaled, (uint16_t)exponent);
  else shift_right_rounding(&scaled, (uint32_t)-exponent);

  char reversed[REAL_TEXT_LIMIT];
  uint16_t digits = 0;
  do {
    reversed[digits++] = (char)('0' + divide_by_ten(&scaled));
  } while (scaled.used > 0);
  while (digits < precision + 1) reversed[digits++] = '0';

  for (uint16_t i = digits; i-- > 0;) {
    text[length++] = reversed[i];
    if (i == precision && precision > 0) text[length++] = '.';
  }
  return length;
}
