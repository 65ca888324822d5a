// The report's real arithmetic, done exactly in integers: the results that
// the x87 gives with a 64-bit significand, rounding to nearest with ties to
// even, and that a store into single precision gives, on every machine,
// coprocessor or none.
#ifndef MORVELIN_NUMFMT_EXTENDED_REAL_H
#define MORVELIN_NUMFMT_EXTENDED_REAL_H

#include <stdint.h>

// A real of the x87's extended format that is 0 or positive: significand
// times 2 to the exponent, the significand's top bit set unless it is 0.
struct ExtendedReal {
  uint64_t significand;
  int32_t exponent;
};

// Exact, as the x87 loads any 64-bit integer.
ExtendedReal extended_from_u64(uint64_t value);

// Times 2 to `power`: exact.
ExtendedReal extended_scaled(const ExtendedReal& value, int32_t power);

// Rounded to a 64-bit significand; `divisor` is not 0. The product is by
// a whole number, as the report multiplies by 100.
ExtendedReal extended_divide(const ExtendedReal& dividend, const ExtendedReal& divisor);
ExtendedReal extended_times(const ExtendedReal& value, uint32_t factor);

// Rounded to single precision's 24-bit significand, as a store does; the
// value stays extended, for what is computed from the stored value.
ExtendedReal extended_rounded_to_single(const ExtendedReal& value);

// The fractional part of `value` times 2 to `bits` (below 64), truncated:
// exact when `value` has no bit below 2 to the minus `bits`.
uint64_t extended_fraction_bits(const ExtendedReal& value, uint16_t bits);

// The single-precision value of a real already rounded to single
// precision, within its normal range; the bits are put together, not
// computed.
float extended_to_single(const ExtendedReal& value);

// A single-precision value widened to double precision, bit by bit: exact.
double single_to_double(float value);

// The report's two computations, each as the x87 makes it in extended
// precision and then stores as single precision:
//
// The block count of a file of `average` bytes for a block of 2 to
// `block_bits` bytes, in `blocks`, and the bytes its last block leaves
// empty (from 1 to a whole block).
uint32_t extended_block_slack(uint64_t average, uint16_t block_bits, float* blocks);
// `deviation` as a percentage of `average` (not 0).
float extended_percentage(uint64_t deviation, uint64_t average);

#endif
