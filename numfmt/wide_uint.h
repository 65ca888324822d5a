// An unsigned integer of 256 bits, for the sums and products of the file
// size statistics, which outgrow 64 bits. Plain limbs, so that it builds
// where no 128-bit integer type exists.
#ifndef MORVELIN_NUMFMT_WIDE_UINT_H
#define MORVELIN_NUMFMT_WIDE_UINT_H

#include <stdint.h>

enum : uint16_t { WIDE_UINT_LIMBS = 8 };

struct WideUint {
  uint32_t limbs[WIDE_UINT_LIMBS];  // least significant first
};

WideUint wide_from_u64(uint64_t value);

// The low 64 bits.
uint64_t wide_low_u64(const WideUint& value);
bool wide_fits_u64(const WideUint& value);

// Comparisons: negative, zero or positive as a is below, equal to or above b.
int16_t wide_compare(const WideUint& a, const WideUint& b);

// Each keeps the low 256 bits of the exact result.
void wide_add(WideUint* sum, const WideUint& addend);
void wide_add_u64(WideUint* sum, uint64_t addend);
void wide_add_square(WideUint* sum, uint64_t value);
void wide_subtract(WideUint* difference, const WideUint& subtrahend);  // needs difference >= subtrahend
WideUint wide_multiply(const WideUint& a, uint64_t b);
WideUint wide_product(uint64_t a, uint64_t b);
WideUint wide_multiply_wide(const WideUint& a, const WideUint& b);

// Divides `value` in place by a small `divisor` (not 0) and returns the
// remainder: the digits of a decimal text, one at a time.
uint32_t wide_divide_small(WideUint* value, uint32_t divisor);

bool wide_is_zero(const WideUint& value);

// Truncating division; a zero divisor gives zero.
WideUint wide_divide(const WideUint& dividend, const WideUint& divisor);

// The largest integer whose square does not exceed value, saturated at
// 2^64 - 1.
uint64_t wide_square_root(const WideUint& value);

#endif
