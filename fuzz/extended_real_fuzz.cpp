// The report's integer real arithmetic against the x87's own, with any
// operands: the block row of any average and block size, the percentage of
// any deviation and average. x86 only, where long double is the x87's.

#include <float.h>
#include <stdint.h>
#include <string.h>

#include "numfmt/extended_real.h"
#include "tests/support/x87_reference.h"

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

  float blocks;
  const uint64_t slack = extended_block_slack(first, block_bits, &blocks);
  const uint64_t block_size = (uint64_t)1 << block_bits;
  const float reference_blocks = x87_blocks(first, block_size);
  if (bits_of(blocks) != bits_of(reference_blocks) || slack != x87_slack(reference_blocks, block_size)) __builtin_trap();
  if (single_to_double(blocks) != (double)blocks) __builtin_trap();

  if (second != 0 && bits_of(extended_percentage(first, second)) != bits_of(x87_percentage(first, second))) {
    __builtin_trap();
  }
  return 0;
}
