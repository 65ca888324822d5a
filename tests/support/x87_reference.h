// The report's real arithmetic as the x87 itself computes it: on x86,
// `long double` is the x87's extended format, whose arithmetic rounds to
// nearest with a 64-bit significand. The reference that the integer
// arithmetic is held against; only where long double is that format.
#ifndef MORVELIN_TESTS_SUPPORT_X87_REFERENCE_H
#define MORVELIN_TESTS_SUPPORT_X87_REFERENCE_H

#include <float.h>
#include <stdint.h>

#if LDBL_MANT_DIG == 64

// The block count and the slack of a file of `average` bytes in a block of
// `block_size` bytes, as the x87 gives them.
inline float x87_blocks(uint64_t average, uint64_t block_size) {
  return (float)((long double)average / (long double)block_size);
}

inline uint64_t x87_slack(float blocks, uint64_t block_size) {
  const long double fraction = (long double)blocks - (long double)(uint64_t)blocks;
  return (uint64_t)((1.0L - fraction) * (long double)block_size);
}

inline float x87_percentage(uint64_t deviation, uint64_t average) {
  return (float)(((long double)deviation / (long double)average) * (long double)100.0f);
}

#endif

#endif
