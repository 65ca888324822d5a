// The report's real arithmetic in integers, held against the x87 itself:
// on x86 `long double` is the x87's extended format, whose arithmetic
// rounds to nearest with a 64-bit significand, as the program's does.

#include "numfmt/extended_real.h"
#include "tests/support/x87_reference.h"

#include <float.h>
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <random>

namespace {

// What the block table computes for an average and a block of 2^block_bits.
struct BlockRow {
  float blocks;
  uint64_t slack;
};

BlockRow integer_row(uint64_t average, uint16_t block_bits) {
  BlockRow row;
  row.slack = extended_block_slack(average, block_bits, &row.blocks);
  return row;
}

float integer_percentage(uint64_t deviation, uint64_t average) { return extended_percentage(deviation, average); }

TEST(ExtendedReal, KnownResults) {
  EXPECT_EQ(integer_percentage(570, 500), 114.0f);
  EXPECT_EQ(integer_percentage(1, 1), 100.0f);
  EXPECT_EQ(integer_percentage(5, 2), 250.0f);
  EXPECT_EQ(integer_percentage(141421, 200000), 70.7105f);
  EXPECT_EQ(integer_percentage(0, 7), 0.0f);
  // Halfway between 32768 and the next single: to the even one, 32768.
  EXPECT_EQ(integer_row(16777217, 9).blocks, 32768.0f);
  EXPECT_EQ(integer_row(16777217, 9).slack, 512u);
  EXPECT_EQ(integer_row(10000, 9).slack, 240u);
  EXPECT_EQ(integer_row(1024, 10).slack, 1024u);
  EXPECT_EQ(integer_row(0, 16).slack, 65536u);
  EXPECT_EQ(integer_row(0, 16).blocks, 0.0f);
  // The largest average rounds up to 2^64: a whole number of every block.
  EXPECT_EQ(integer_row(UINT64_MAX, 9).blocks, 36028797018963968.0f);
  EXPECT_EQ(integer_row(UINT64_MAX, 31).slack, (uint64_t)1 << 31);
  EXPECT_EQ(single_to_double(0.1f), (double)0.1f);
  EXPECT_EQ(single_to_double(-3.5f), -3.5);
  EXPECT_EQ(single_to_double(1e-45f), (double)1e-45f);  // subnormal
  EXPECT_EQ(single_to_double(0.0f), 0.0);
}

#if LDBL_MANT_DIG == 64

uint32_t bits_of(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

BlockRow x87_row(uint64_t average, uint16_t block_bits) {
  const uint64_t block_size = (uint64_t)1 << block_bits;
  const float blocks = x87_blocks(average, block_size);
  return BlockRow{blocks, x87_slack(blocks, block_size)};
}

// A value of `bits` significant bits, at random.
uint64_t of_bit_length(std::mt19937_64& random, unsigned bits) {
  if (bits == 0) return 0;
  const uint64_t top = (uint64_t)1 << (bits - 1);
  return top | (random() & (top - 1));
}

struct Differences {
  uint64_t cases = 0;
  uint64_t differing = 0;
};

void compare_row(uint64_t average, uint16_t block_bits, Differences* found) {
  ++found->cases;
  const BlockRow integer = integer_row(average, block_bits);
  const BlockRow x87 = x87_row(average, block_bits);
  if (bits_of(integer.blocks) != bits_of(x87.blocks) || integer.slack != x87.slack) {
    if (++found->differing <= 5) ADD_FAILURE() << "average " << average << ", block 2^" << block_bits;
  }
}

void compare_percentage(uint64_t deviation, uint64_t average, Differences* found) {
  ++found->cases;
  if (bits_of(integer_percentage(deviation, average)) != bits_of(x87_percentage(deviation, average))) {
    if (++found->differing <= 5) ADD_FAILURE() << "deviation " << deviation << ", average " << average;
  }
}

// Every block size the table can show (512 to 2^31 bytes), averages of
// every magnitude, and the averages on and next to the midpoint of two
// single-precision values, where the rounding of a tie decides.
TEST(ExtendedReal, BlockRowsAsTheX87GivesThem) {
  std::mt19937_64 random(2026);
  Differences found;
  for (int round = 0; round < 400000; ++round) {
    for (uint16_t block_bits = 9; block_bits <= 31; ++block_bits) {
      compare_row(of_bit_length(random, (unsigned)(random() % 65)), block_bits, &found);
    }
  }
  for (unsigned bits = 26; bits <= 64; ++bits) {
    for (int round = 0; round < 20000; ++round) {
      // 25 significant bits ending in 1, the rest below them 0: a tie.
      const uint64_t tie = (of_bit_length(random, 25) | 1) << (bits - 25);
      for (const uint64_t average : {tie - 1, tie, tie + 1}) compare_row(average, (uint16_t)(9 + random() % 23), &found);
    }
  }
  RecordProperty("cases", std::to_string(found.cases));
  printf("block rows: %llu cases, %llu differing\n", (unsigned long long)found.cases,
         (unsigned long long)found.differing);
  EXPECT_EQ(found.differing, 0u);
}

// Deviations from 0 to far above the average, over every magnitude of
// both; quotients next to a single's midpoint once multiplied by 100; and
// products by 100 that fall on one.
TEST(ExtendedReal, PercentagesAsTheX87GivesThem) {
  std::mt19937_64 random(1987);
  Differences found;
  for (int round = 0; round < 8000000; ++round) {
    const uint64_t average = of_bit_length(random, 1 + (unsigned)(random() % 64));
    compare_percentage(of_bit_length(random, (unsigned)(random() % 65)), average, &found);
  }
  for (int round = 0; round < 1000000; ++round) {
    // deviation / (100 * 2^k), times 100, lands next to deviation / 2^k, a tie.
    const unsigned k = (unsigned)(random() % 50);
    const uint64_t average = (uint64_t)100 << k;
    const uint64_t tie = (of_bit_length(random, 25) | 1) << (random() % 39);
    for (const uint64_t deviation : {tie - 1, tie, tie + 1}) compare_percentage(deviation, average, &found);
  }
  for (int round = 0; round < 1000000; ++round) {
    // An odd deviation whose product by 25 has 25 bits: times 100 it is a
    // tie between two singles, the quotient by 2^k being exact.
    uint64_t deviation = of_bit_length(random, 21) | 1;
    while ((deviation * 25) >> 25 != 0) deviation >>= 1;
    deviation |= 1;
    if ((deviation * 25) >> 24 == 0) continue;
    const unsigned k = (unsigned)(random() % 40);
    compare_percentage(deviation << (random() % 20), (uint64_t)1 << k, &found);
    compare_percentage(deviation, (uint64_t)1 << k, &found);
  }
  printf("percentages: %llu cases, %llu differing\n", (unsigned long long)found.cases,
         (unsigned long long)found.differing);
  EXPECT_EQ(found.differing, 0u);
}

#endif

}  // namespace
