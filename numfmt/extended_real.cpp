#include "extended_real.h"

static const uint64_t TOP_BIT = (uint64_t)1 << 63;

// Rounds `significand` up when the bits dropped below it, the first of
// them `guard` and the rest nonzero when `sticky`, are more than half of
// its last place, or exactly half and it is odd; a carry out of the top
// bit moves the exponent.
static ExtendedReal rounded(uint64_t significand, int32_t exponent, bool guard, bool sticky) {
  if (guard && (sticky || (significand & 1) != 0)) {
    if (++significand == 0) {
      significand = TOP_BIT;
      ++exponent;
    }
  }
  return ExtendedReal{significand, exponent};
}

ExtendedReal extended_from_u64(uint64_t value) {
  ExtendedReal result = {value, 0};
  if (value == 0) return result;
  while ((result.significand & TOP_BIT) == 0) {
    result.significand <<= 1;
    --result.exponent;
  }
  return result;
}

ExtendedReal extended_scaled(const ExtendedReal& value, int32_t power) {
  return ExtendedReal{value.significand, value.significand == 0 ? 0 : value.exponent + power};
}

ExtendedReal extended_divide(const ExtendedReal& dividend, const ExtendedReal& divisor) {
  if (dividend.significand == 0) return dividend;
  // Long division, a bit at a time from the units' place: the quotient of
  // two significands lies between 1/2 and 2. `carry` is the remainder's
  // 65th bit, which makes the next quotient bit 1 whatever the rest holds.
  uint64_t remainder = dividend.significand;
  bool carry = false;
  uint64_t quotient = 0;
  int32_t exponent = dividend.exponent - divisor.exponent + 1;
  bool guard = false;
  for (uint16_t taken = 0; taken <= 64;) {
    const bool bit = carry || remainder >= divisor.significand;
    if (bit) remainder -= divisor.significand;
    carry = (remainder & TOP_BIT) != 0;
    remainder <<= 1;
    --exponent;
    if (taken == 0 && !bit && quotient == 0) continue;  // the leading zero of a quotient below 1
    if (taken == 64) {
      guard = bit;
      break;
    }
    quotient = (quotient << 1) | (bit ? 1 : 0);
    ++taken;
  }
  // The exponent counted one step for the guard bit too.
  return rounded(quotient, exponent + 1, guard, carry || remainder != 0);
}

ExtendedReal extended_times(const ExtendedReal& value, uint32_t factor) {
  if (value.significand == 0 || factor == 0) return ExtendedReal{0, 0};
  // The product, of 65 to 96 bits, as high * 2^32 + rest.
  const uint64_t low = (uint64_t)(uint32_t)value.significand * factor;
  uint64_t high = (value.significand >> 32) * factor + (low >> 32);
  uint32_t rest = (uint32_t)low;
  int32_t exponent = value.exponent + 32;
  while ((high & TOP_BIT) == 0) {
    high = (high << 1) | (rest >> 31);
    rest <<= 1;
    --exponent;
  }
  return rounded(high, exponent, (rest >> 31) != 0, (rest & 0x7FFFFFFF) != 0);
}

ExtendedReal extended_rounded_to_single(const ExtendedReal& value) {
  static const uint16_t DROPPED = 64 - 24;
  const uint64_t kept = value.significand >> DROPPED;
  const uint64_t dropped = value.significand & (((uint64_t)1 << DROPPED) - 1);
  const uint64_t half = (uint64_t)1 << (DROPPED - 1);
  ExtendedReal result = rounded(kept, value.exponent + DROPPED, dropped >= half, (dropped & (half - 1)) != 0);
  if (result.significand == 0) return result;
  // A carry out of the 24 bits leaves 2^24, whose top bit is one further up.
  if ((result.significand >> 24) != 0) {
    result.significand >>= 1;
    ++result.exponent;
  }
  result.significand <<= DROPPED;
  result.exponent -= DROPPED;
  return result;
}

uint64_t extended_fraction_bits(const ExtendedReal& value, uint16_t bits) {
  // The integer part of value * 2^bits, whose low `bits` bits are those of
  // the fraction.
  const int32_t shift = value.exponent + bits;
  const uint64_t scaled = shift >= 64 || shift <= -64 ? 0
                          : shift >= 0               ? value.significand << shift
                                                     : value.significand >> -shift;
  return scaled & (((uint64_t)1 << bits) - 1);
}

float extended_to_single(const ExtendedReal& value) {
  uint32_t bits = 0;
  if (value.significand != 0) {
    // significand * 2^exponent = 1.f * 2^(exponent + 63).
    const uint32_t biased = (uint32_t)(value.exponent + 63 + 127);
    bits = (biased << 23) | (uint32_t)((value.significand >> 40) & 0x7FFFFF);
  }
  float result;
  __builtin_memcpy(&result, &bits, sizeof result);
  return result;
}

double single_to_double(float value) {
  uint32_t single;
  __builtin_memcpy(&single, &value, sizeof single);
  int32_t exponent = (int32_t)((single >> 23) & 0xFF);
  uint32_t fraction = single & 0x7FFFFF;
  int32_t biased = 0;  // of the double: 0 for a zero
  if (exponent == 0xFF) {
    biased = 0x7FF;
  } else if (exponent != 0 || fraction != 0) {
    if (exponent == 0) {
      // A subnormal single is a normal double.
      exponent = 1;
      while ((fraction & 0x800000) == 0) {
        fraction <<= 1;
        --exponent;
      }
      fraction &= 0x7FFFFF;
    }
    biased = exponent - 127 + 1023;
  }
  // The 23 bits of the fraction become the top of the double's 52.
  const uint32_t high = (single & 0x80000000) | ((uint32_t)biased << 20) | (fraction >> 3);
  const uint64_t bits = ((uint64_t)high << 32) | (uint32_t)(fraction << 29);
  double result;
  __builtin_memcpy(&result, &bits, sizeof result);
  return result;
}

uint32_t extended_block_slack(uint64_t average, uint16_t block_bits, float* blocks) {
  // The quotient is exact, the block size being a power of two; it is then
  // rounded once, to single precision.
  const ExtendedReal rounded = extended_rounded_to_single(extended_scaled(extended_from_u64(average), -block_bits));
  *blocks = extended_to_single(rounded);
  // (1 - fraction) * block size, exactly: the block count has no bit below
  // the block size's 2^-block_bits.
  return (uint32_t)(((uint64_t)1 << block_bits) - extended_fraction_bits(rounded, block_bits));
}

float extended_percentage(uint64_t deviation, uint64_t average) {
  // Extended precision throughout, rounded once more when stored as single.
  const ExtendedReal ratio = extended_divide(extended_from_u64(deviation), extended_from_u64(average));
  return extended_to_single(extended_rounded_to_single(extended_times(ratio, 100)));
}
