// The report's integer real arithmetic against the x87's own, with any
// operands: the block row of any average and block size, the percentage of
// any deviation and average. x86 only, where long double is the x87's.

#include <float.h>
#include <stdint.h>
#include <string.h>

#include "numfmt/extended_real.h"

static_assert(LDBL_MANT_DIG == 64, "the x87's extended format is the reference");

static uint32_t bits_of(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 17) return 0;
  uint64_t first, second;
  memcpy(&first, data, sizeof first);
  memcpy(&second, data + 8, sizeof second);
  const uint16_t block_bits = (uint16_t)(9 + data[16] % 23);  // 512 bytes to 2^31

  const ExtendedReal rounded = extended_rounded_to_single(extended_scaled(extended_from_u64(first), -block_bits));
  const float blocks = extended_to_single(rounded);
  const uint64_t slack = ((uint64_t)1 << block_bits) - extended_fraction_bits(rounded, block_bits);
  const long double block_size = (long double)((uint64_t)1 << block_bits);
  const float x87_blocks = (float)((long double)first / block_size);
  const long double fraction = (long double)x87_blocks - (long double)(uint64_t)x87_blocks;
  if (bits_of(blocks) != bits_of(x87_blocks) || slack != (uint64_t)((1.0L - fraction) * block_size)) __builtin_trap();
  if (single_to_double(blocks) != (double)blocks) __builtin_trap();

  if (second != 0) {
    const ExtendedReal ratio = extended_divide(extended_from_u64(first), extended_from_u64(second));
    const float percentage = extended_to_single(extended_rounded_to_single(extended_times(ratio, 100)));
    const float x87_percentage = (float)(((long double)first / (long double)second) * (long double)100.0f);
    if (bits_of(percentage) != bits_of(x87_percentage)) __builtin_trap();
  }
  return 0;
}
