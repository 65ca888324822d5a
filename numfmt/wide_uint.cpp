#include "wide_uint.h"

WideUint wide_from_u64(uint64_t value) {
  WideUint result = {};
  result.limbs[0] = (uint32_t)value;
  result.limbs[1] = (uint32_t)(value >> 32);
  return result;
}

uint64_t wide_low_u64(const WideUint& value) {
  return ((uint64_t)value.limbs[1] << 32) | value.limbs[0];
}

bool wide_fits_u64(const WideUint& value) {
  for (uint16_t i = 2; i < WIDE_UINT_LIMBS; ++i) {
    if (value.limbs[i] != 0) return false;
  }
  return true;
}

int16_t wide_compare(const WideUint& a, const WideUint& b) {
  for (uint16_t i = WIDE_UINT_LIMBS; i-- > 0;) {
    if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
  }
  return 0;
}

void wide_add(WideUint* sum, const WideUint& addend) {
  uint64_t carry = 0;
  for (uint16_t i = 0; i < WIDE_UINT_LIMBS; ++i) {
    carry += (uint64_t)sum->limbs[i] + addend.limbs[i];
    sum->limbs[i] = (uint32_t)carry;
    carry >>= 32;
  }
}

void wide_add_u64(WideUint* sum, uint64_t addend) {
  // The walk adds every file's size: the carry seldom reaches the third limb.
  uint64_t carry = (uint64_t)sum->limbs[0] + (uint32_t)addend;
  sum->limbs[0] = (uint32_t)carry;
  carry = (carry >> 32) + sum->limbs[1] + (addend >> 32);
  sum->limbs[1] = (uint32_t)carry;
  carry >>= 32;
  for (uint16_t i = 2; carry != 0 && i < WIDE_UINT_LIMBS; ++i) {
    carry += sum->limbs[i];
    sum->limbs[i] = (uint32_t)carry;
    carry >>= 32;
  }
}

void wide_add_square(WideUint* sum, uint64_t value) {
  // The walk calls this once per file; most sizes fit 32 bits, whose square
  // touches two limbs.
  if ((value >> 32) == 0) {
    wide_add_u64(sum, value * value);
    return;
  }
  wide_add(sum, wide_product(value, value));
}

void wide_subtract(WideUint* difference, const WideUint& subtrahend) {
  uint32_t borrow = 0;
  for (uint16_t i = 0; i < WIDE_UINT_LIMBS; ++i) {
    const uint64_t taken = (uint64_t)subtrahend.limbs[i] + borrow;
    borrow = (uint64_t)difference->limbs[i] < taken ? 1 : 0;
    difference->limbs[i] = (uint32_t)((uint64_t)difference->limbs[i] - taken);
  }
}

WideUint wide_multiply(const WideUint& a, uint64_t b) { return wide_multiply_wide(a, wide_from_u64(b)); }

WideUint wide_product(uint64_t a, uint64_t b) { return wide_multiply_wide(wide_from_u64(a), wide_from_u64(b)); }

WideUint wide_multiply_wide(const WideUint& a, const WideUint& b) {
  WideUint result = {};
  for (uint16_t j = 0; j < WIDE_UINT_LIMBS; ++j) {
    // Most limbs of a 64-bit factor are zero, and add nothing.
    if (b.limbs[j] == 0) continue;
    uint64_t carry = 0;
    for (uint16_t i = 0; i + j < WIDE_UINT_LIMBS; ++i) {
      carry += (uint64_t)a.limbs[i] * b.limbs[j] + result.limbs[i + j];
      result.limbs[i + j] = (uint32_t)carry;
      carry >>= 32;
    }
  }
  return result;
}

uint32_t wide_divide_small(WideUint* value, uint32_t divisor) {
  uint64_t remainder = 0;
  for (uint16_t i = WIDE_UINT_LIMBS; i-- > 0;) {
    remainder = (remainder << 32) | value->limbs[i];
    value->limbs[i] = (uint32_t)(remainder / divisor);
    remainder %= divisor;
  }
  return (uint32_t)remainder;
}

bool wide_is_zero(const WideUint& value) { return wide_fits_u64(value) && wide_low_u64(value) == 0; }

static uint16_t bit_length(const WideUint& value) {
  for (uint16_t i = WIDE_UINT_LIMBS; i-- > 0;) {
    uint32_t limb = value.limbs[i];
    if (limb == 0) continue;
    uint16_t bits = i * 32;
    while (limb != 0) {
      ++bits;
      limb >>= 1;
    }
    return bits;
  }
  return 0;
}

static void shift_left_one(WideUint* value, uint32_t low_bit) {
  for (uint16_t i = 0; i < WIDE_UINT_LIMBS; ++i) {
    const uint32_t out = value->limbs[i] >> 31;
    value->limbs[i] = (value->limbs[i] << 1) | low_bit;
    low_bit = out;
  }
}

static uint32_t bit_at(const WideUint& value, uint16_t bit) {
  return (value.limbs[bit / 32] >> (bit % 32)) & 1;
}

WideUint wide_divide(const WideUint& dividend, const WideUint& divisor) {
  WideUint quotient = {};
  if (bit_length(divisor) == 0) return quotient;
  // Shift-and-subtract over the dividend's bits, most significant first. It
  // runs once per report, so clarity wins over speed.
  WideUint remainder = {};
  for (uint16_t bit = bit_length(dividend); bit-- > 0;) {
    shift_left_one(&remainder, bit_at(dividend, bit));
    shift_left_one(&quotient, 0);
    if (wide_compare(remainder, divisor) >= 0) {
      wide_subtract(&remainder, divisor);
      quotient.limbs[0] |= 1;
    }
  }
  return quotient;
}

uint64_t wide_square_root(const WideUint& value) {
  // A value of 2^128 or more has a root of 2^64 or more.
  const uint16_t bits = bit_length(value);
  if (bits > 128) return UINT64_MAX;
  // Bit by bit from the top: a candidate bit stays when its square still fits.
  uint64_t root = 0;
  for (uint16_t bit = (uint16_t)((bits + 1) / 2); bit-- > 0;) {
    const uint64_t candidate = root | ((uint64_t)1 << bit);
    if (wide_compare(wide_product(candidate, candidate), value) <= 0) root = candidate;
  }
  return root;
}
