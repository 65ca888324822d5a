#include <string>

#include "../support/sim_fixture.h"

namespace {

std::string real(float value, const char* format, const char* separator = nullptr) {
  const char* text = format_real(value, format, separator);
  return text != nullptr ? text : "<null>";
}

TEST(FormatReal, PutsTheCountryDecimalSeparatorInPlaceOfTheFirstPoint) {
  load_machine("drive C none\ncountry . ,\n");
  EXPECT_EQ(real(1.953125f, "%8.3lf"), "   1,953");
  EXPECT_EQ(real(0.5f, "%.1lf"), "0,5");
  EXPECT_EQ(real(1.5f, "%.2lf."), "1,50.");
  EXPECT_EQ(real(2.0f, "%.0lf"), "2");
  EXPECT_EQ(real(0.5f, "%.1lf", ""), "0,5");
  EXPECT_EQ(real(0.5f, "%.1lf", ";x"), "0;5");
}

TEST(FormatReal, PointSeparatorLeavesTheTextAsFormatted) {
  load_machine("drive C none\n");
  EXPECT_EQ(real(114.0f, "%.1lf"), "114.0");
  EXPECT_EQ(real(19.53125f, "%8.3lf"), "  19.531");
  EXPECT_EQ(real(10000.0f, "%8.3lf"), "10000.000");
}

TEST(FormatReal, FailedCountryQueryFallsBackToPoint) {
  load_machine("drive C none\ncountry fail\n");
  EXPECT_EQ(real(70.7f, "%.1lf"), "70.7");
}

TEST(FormatReal, ConvertsTheSingleValueWidenedExactly) {
  load_machine("drive C none\n");
  // The float nearest 0.1 is 0.100000001490116..., and 2.5 rounds to even.
  EXPECT_EQ(real(0.1f, "%.10lf"), "0.1000000015");
  EXPECT_EQ(real(2.5f, "%.0lf"), "2");
  EXPECT_EQ(real(32768.001953125f, "%8.3lf"), "32768.000");
}

// Any single-precision value fits with the decimals the report asks for; a
// format that asks for more than the buffer holds gives null.
TEST(FormatReal, TextLongerThanItsBufferGivesNull) {
  load_machine("drive C none\n");
  EXPECT_EQ(real(1e13f, "%.1lf"), "9999999827968.0");
  EXPECT_EQ(real(3.4028235e38f, "%8.3lf"), "340282346638528859811704183484516925440.000");
  EXPECT_EQ(real(3.4028235e38f, "%.9lf"), "<null>");
}

}  // namespace
