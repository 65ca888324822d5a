// The DOS build's own formatter against the host C library's snprintf.

#include "platform/dos/format.h"

#include <gtest/gtest.h>
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <random>
#include <string>

namespace {

std::string ours(const char* format, ...) {
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  const int16_t length = format_to_buffer(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  EXPECT_GE(length, 0);
  return std::string(buffer, length < 0 ? 0 : (size_t)length);
}

std::string theirs(const char* format, ...) {
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  const int length = vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  return std::string(buffer, (size_t)length);
}

#define EXPECT_SAME(...) EXPECT_EQ(ours(__VA_ARGS__), theirs(__VA_ARGS__))

TEST(DosFormat, BlockCountsOfEveryPowerOfTwoBlock) {
  // blocks = average / 2^m, from 512 (m = 9) to 64K (m = 16) and beyond.
  int differences = 0;
  for (int m = 0; m <= 20; ++m) {
    for (uint32_t k = 0; k < 300000; ++k) {
      const double blocks = ldexp((double)k, -m);
      char theirs_text[64];
      snprintf(theirs_text, sizeof theirs_text, "%8.3lf", blocks);
      const std::string mine = ours("%8.3lf", blocks);
      if (mine != theirs_text && ++differences < 10) ADD_FAILURE() << k << "/2^" << m << ": " << mine << " vs " << theirs_text;
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(DosFormat, HalfwayCasesRoundToEven) {
  int differences = 0;
  for (int m = 0; m <= 12; ++m) {
    for (int k = -5000; k <= 5000; ++k) {
      const double value = ldexp((double)k, -m);
      for (const char* format : {"%.0lf", "%.1lf", "%.2lf", "%.3lf", "%.4lf", "%8.3lf"}) {
        if (ours(format, value) != theirs(format, value) && ++differences < 10) {
          ADD_FAILURE() << format << " of " << value << ": " << ours(format, value) << " vs " << theirs(format, value);
        }
      }
    }
  }
  EXPECT_EQ(differences, 0);
  EXPECT_EQ(ours("%.0lf", 2.5), "2");
  EXPECT_EQ(ours("%.0lf", 3.5), "4");
  EXPECT_EQ(ours("%.2lf", 0.125), "0.12");
  EXPECT_EQ(ours("%.2lf", 0.375), "0.38");
}

TEST(DosFormat, RandomDoublesOfEveryMagnitude) {
  std::mt19937_64 random(4);
  int differences = 0;
  for (int i = 0; i < 200000; ++i) {
    uint64_t bits = random();
    double value;
    memcpy(&value, &bits, sizeof value);
    if (i % 2 == 0) value = ldexp((double)(random() >> 11), (int)(random() % 120) - 80);  // ordinary sizes
    const int precision = (int)(random() % 12);
    char format[16];
    snprintf(format, sizeof format, "%%%d.%dlf", (int)(random() % 12), precision);
    if (ours(format, value) != theirs(format, value) && ++differences < 10) {
      ADD_FAILURE() << format << " of " << value << ": " << ours(format, value) << " vs " << theirs(format, value);
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(DosFormat, PercentagesOfTheReport) {
  // The deviation percentage is a float, widened.
  std::mt19937 random(7);
  for (int i = 0; i < 100000; ++i) {
    const float percentage = std::uniform_real_distribution<float>(0.0f, 1e6f)(random);
    ASSERT_EQ(ours("%.1lf", (double)percentage), theirs("%.1lf", (double)percentage)) << percentage;
  }
  for (double extreme : {0.0, -0.0, 1e308, -1e308, 5e-324, 4294967295.0, 1e12, 999999999999.95, (double)INFINITY,
                         -(double)INFINITY}) {
    EXPECT_SAME("%.1lf", extreme);
    EXPECT_SAME("%8.3lf", extreme);
  }
  EXPECT_EQ(ours("%.1lf", NAN), theirs("%.1lf", NAN));
}

TEST(DosFormat, ValuesWithTheMostDigits) {
  // The most digits: the largest double, times 10^40 at 40 decimals; and
  // the values of the least exponent, each a significand times 5^1074 in
  // units of 10^-1074.
  for (double value : {DBL_MAX, nextafter(ldexp(1.0, -1021), 0.0), ldexp(1.0, -1022), nextafter(0.0, 1.0)}) {
    for (const char* format : {"%.40lf", "%.0lf", "%.1lf", "%.39lf"}) EXPECT_SAME(format, value) << format;
  }
}

TEST(DosFormat, TextsIntegersAndWidths) {
  EXPECT_SAME("%c:%c", 'C', '\\');
  EXPECT_SAME("%s: %s\n", "\a", "Permission denied");
  EXPECT_SAME("[%14s] [%-8s] [%10s] [%17s]", "2,500", " bytes", "12", "60");
  EXPECT_SAME("[%14s]", "a text longer than its field");
  EXPECT_SAME("[%*s] [%*s]", 19, "100,000,000,000,000", 3, "abcdef");
  EXPECT_SAME("%4lu|%4lu|%lu", 512ul, 64ul, 4294967295ul);
  EXPECT_SAME("%u %uK", 0u, 4294967295u);
  EXPECT_SAME("100%% (%s%%)", "114.0");
  EXPECT_EQ(ours("%s", (const char*)nullptr), "(null)");
  EXPECT_EQ(ours("[%14s]", (const char*)nullptr), "[        (null)]");
  const std::string with_nul = ours("\a%c: x", 0);
  EXPECT_EQ(with_nul, std::string("\a\0: x", 5));
}

TEST(DosFormat, BufferTooSmallIsMinusOne) {
  char buffer[15];
  auto into = [&](const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int16_t length = format_to_buffer(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return length;
  };
  EXPECT_EQ(into("%.1lf", 999999999999.0), 14);
  EXPECT_STREQ(buffer, "999999999999.0");
  EXPECT_EQ(into("%.1lf", 9999999999999.0), -1);
  EXPECT_EQ(strlen(buffer), 14u);  // as much as fits, terminated
  char tiny[4];
  EXPECT_EQ([&](const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int16_t length = format_to_buffer(tiny, sizeof tiny, format, arguments);
    va_end(arguments);
    return length;
  }("%c:%c", 'C', '\\'), 3);
  EXPECT_STREQ(tiny, "C:\\");
}

}  // namespace
