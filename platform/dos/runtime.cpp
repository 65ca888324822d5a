// What g++ and the system's code expect from a C library and from libgcc,
// for a target that has neither. Compiled so that these loops are not
// turned back into calls of themselves.

#include <stddef.h>
#include <stdint.h>

extern "C" {

void* memcpy(void* destination, const void* source, size_t count) {
  char* to = static_cast<char*>(destination);
  const char* from = static_cast<const char*>(source);
  while (count-- > 0) *to++ = *from++;
  return destination;
}

void* memmove(void* destination, const void* source, size_t count) {
  char* to = static_cast<char*>(destination);
  const char* from = static_cast<const char*>(source);
  if (to < from) {
    while (count-- > 0) *to++ = *from++;
  } else {
    while (count-- > 0) to[count] = from[count];
  }
  return destination;
}

void* memset(void* destination, int value, size_t count) {
  char* to = static_cast<char*>(destination);
  while (count-- > 0) *to++ = (char)value;
  return destination;
}

int memcmp(const void* first, const void* second, size_t count) {
  const unsigned char* a = static_cast<const unsigned char*>(first);
  const unsigned char* b = static_cast<const unsigned char*>(second);
  for (; count > 0; --count, ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
  }
  return 0;
}

size_t strlen(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

char* strcpy(char* destination, const char* source) {
  char* to = destination;
  while ((*to++ = *source++) != '\0') {
  }
  return destination;
}

char* strchr(const char* text, int character) {
  for (;; ++text) {
    if (*text == (char)character) return const_cast<char*>(text);
    if (*text == '\0') return 0;
  }
}

// 64-bit division. A divisor of 32 bits takes two hardware divisions; a
// wider one is divided bit by bit.
uint64_t __udivmoddi4(uint64_t dividend, uint64_t divisor, uint64_t* remainder) {
  if (divisor == 0) {
    if (remainder != 0) *remainder = 0;
    return 0;
  }
  uint64_t quotient;
  uint64_t rest;
  if ((divisor >> 32) == 0) {
    const uint32_t by = (uint32_t)divisor;
    const uint32_t high = (uint32_t)(dividend >> 32);
    uint32_t high_quotient = high / by;  // 32-bit division
    uint32_t carried = high % by;
    uint32_t low_quotient;
    uint32_t low_rest;
    asm("divl %4" : "=a"(low_quotient), "=d"(low_rest) : "a"((uint32_t)dividend), "d"(carried), "rm"(by));
    quotient = ((uint64_t)high_quotient << 32) | low_quotient;
    rest = low_rest;
  } else {
    quotient = 0;
    rest = 0;
    for (int bit = 63; bit >= 0; --bit) {
      rest = (rest << 1) | ((dividend >> bit) & 1);
      if (rest >= divisor) {
        rest -= divisor;
        quotient |= (uint64_t)1 << bit;
      }
    }
  }
  if (remainder != 0) *remainder = rest;
  return quotient;
}

uint64_t __udivdi3(uint64_t dividend, uint64_t divisor) { return __udivmoddi4(dividend, divisor, 0); }

uint64_t __umoddi3(uint64_t dividend, uint64_t divisor) {
  uint64_t rest;
  __udivmoddi4(dividend, divisor, &rest);
  return rest;
}

int64_t __divdi3(int64_t dividend, int64_t divisor) {
  const bool negative = (dividend < 0) != (divisor < 0);
  const uint64_t quotient = __udivdi3(dividend < 0 ? 0 - (uint64_t)dividend : (uint64_t)dividend,
                                      divisor < 0 ? 0 - (uint64_t)divisor : (uint64_t)divisor);
  return negative ? (int64_t)(0 - quotient) : (int64_t)quotient;
}

int64_t __moddi3(int64_t dividend, int64_t divisor) {
  const uint64_t rest = __umoddi3(dividend < 0 ? 0 - (uint64_t)dividend : (uint64_t)dividend,
                                  divisor < 0 ? 0 - (uint64_t)divisor : (uint64_t)divisor);
  return dividend < 0 ? (int64_t)(0 - rest) : (int64_t)rest;
}

}  // extern "C"
