/*
 * Checks the many-limb integer arithmetic against the compiler's 128-bit integers where values fit
 * them, and beyond that by identities, such as dividing a product back by its factor. low_128 and
 * from_128 carry values between the two forms, and reference_square_root finds roots
 * independently. The other tests pick edges that random operands seldom reach, such as perfect
 * squares, saturation and long carries.
 */
#include "numfmt/wide_uint.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using u128 = unsigned __int128;

// Limbs are 32 bits each, the least significant first. Limbs from the fifth on are dropped;
// fits_128 tells whether they hold anything.
u128 low_128(const WideUint& value) {
  u128 result = 0;
  for (int i = 3; i >= 0; --i) result = (result << 32) | value.limbs[i];
  return result;
}

bool fits_128(const WideUint& value) {
  for (int i = 4; i < WIDE_UINT_LIMBS; ++i) {
    if (value.limbs[i] != 0) return false;
  }
  return true;
}

WideUint from_128(u128 value) {
  WideUint result{};
  for (int i = 0; i < 4; ++i) result.limbs[i] = (uint32_t)(value >> (32 * i));
  return result;
}

// Binary search for the largest root whose square is at most `value`. The middle is rounded up so
// that the range shrinks: with low 3 and high 4, rounding down would try 3 forever.
uint64_t reference_square_root(u128 value) {
  u128 low = 0;
  u128 high = UINT64_MAX;
  while (low < high) {
    const u128 middle = (low + high + 1) / 2;
    if (middle * middle <= value) low = middle;
    else high = middle - 1;
  }
  return (uint64_t)low;
}

TEST(WideUint, ProductsSumsAndQuotientsAgreeWithA128BitReference) {
  std::mt19937_64 random(20261222);
  for (int i = 0; i < 20000; ++i) {
    // Random shifts give operands of every length from 1 to 64 bits, not just long ones; the fixed
    // seed repeats the same run.
    const int shift_a = random() % 64;
    const int shift_b = random() % 64;
    const uint64_t a = random() >> shift_a;
    const uint64_t b = random() >> shift_b;
    const u128 product = (u128)a * b;
    EXPECT_EQ(low_128(wide_product(a, b)), product);

    WideUint sum = from_128(product);
    wide_add_square(&sum, b >> 1);
    const u128 square = (u128)(b >> 1) * (b >> 1);
    if (product <= ~(u128)0 - square) {
      EXPECT_EQ(low_128(sum), product + square);
    }

    // Adding `a` usually leaves a remainder: for a = 5 and b = 7, 40 / 7 is 5, remainder 5. The
    // sum cannot overflow, being at most 2^64 * (2^64 - 1).
    if (b != 0) {
      EXPECT_EQ(low_128(wide_divide(from_128(product + a), from_128(b))), (product + a) / b);
    }
    EXPECT_EQ(wide_square_root(from_128(product)), reference_square_root(product));
  }
}

TEST(WideUint, SquareRootIsExactAtPerfectSquaresAndJustBelow) {
  for (uint64_t root : std::vector<uint64_t>{1, 3, 4, 67108864, 94906265, 4294967295, 4294967296,
                                            (1ull << 53) + 1, UINT64_MAX}) {
    const WideUint square = wide_product(root, root);
    EXPECT_EQ(wide_square_root(square), root);
    // One less than a square must drop to the next root down. For 4294967296 the square is 2^64,
    // so the subtraction borrows through two zero limbs.
    WideUint below = square;
    wide_subtract(&below, wide_from_u64(1));
    EXPECT_EQ(wide_square_root(below), root - 1);
  }
  EXPECT_EQ(wide_square_root(wide_from_u64(0)), 0u);
  EXPECT_EQ(wide_square_root(wide_from_u64(15)), 3u);
  EXPECT_EQ(wide_square_root(wide_from_u64(16)), 4u);
}

TEST(WideUint, SquareRootSaturatesFromTwoToThe128) {
  WideUint value{};
  // Limb 4 starts at bit 128, so the value is 2^128 and its root, 2^64, is one more than the
  // result can hold.
  value.limbs[4] = 1;
  EXPECT_EQ(wide_square_root(value), UINT64_MAX);
}

TEST(WideUint, ValuesBeyond128BitsMultiplyAndDivideBack) {
  // The largest the statistics can meet: 2^64 - 1 files of size 2^64 - 1.
  WideUint sum_of_squares = wide_product(UINT64_MAX, UINT64_MAX);
  const WideUint scaled = wide_multiply(sum_of_squares, UINT64_MAX);
  EXPECT_FALSE(fits_128(scaled));
  EXPECT_EQ(wide_compare(wide_divide(scaled, wide_from_u64(UINT64_MAX)), sum_of_squares), 0);
  const WideUint twice = wide_multiply(scaled, 2);
  EXPECT_EQ(wide_compare(wide_divide(twice, scaled), wide_from_u64(2)), 0);
  EXPECT_LT(wide_compare(scaled, twice), 0);
  // Division by zero gives zero.
  EXPECT_EQ(wide_compare(wide_divide(scaled, wide_from_u64(0)), wide_from_u64(0)), 0);
}

TEST(WideUint, CarriesRunThroughEveryLimb) {
  WideUint value{};
  for (uint32_t& limb : value.limbs) limb = UINT32_MAX;
  // The top limb is left empty to receive the carry.
  value.limbs[WIDE_UINT_LIMBS - 1] = 0;
  wide_add_square(&value, 1);
  for (int i = 0; i < WIDE_UINT_LIMBS - 1; ++i) EXPECT_EQ(value.limbs[i], 0u);
  EXPECT_EQ(value.limbs[WIDE_UINT_LIMBS - 1], 1u);
  wide_subtract(&value, wide_from_u64(1));
  for (int i = 0; i < WIDE_UINT_LIMBS - 1; ++i) EXPECT_EQ(value.limbs[i], UINT32_MAX);
  EXPECT_EQ(value.limbs[WIDE_UINT_LIMBS - 1], 0u);
}

}  // namespace
