#include <string>

#include "../support/sim_fixture.h"

namespace {

std::string grouped(int64_t value, const char* separator = nullptr) {
  const char* text = format_grouped(value, separator);
  return text != nullptr ? text : "<null>";
}

TEST(FormatGrouped, GroupsThreeDigitsWithTheCountrySeparator) {
  load_machine("drive C none\n");
  const struct {
    int64_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {123456, "123,456"},
      {1234567, "1,234,567"},
      {2147483647, "2,147,483,647"},
      {-12, "-12"},
      {-999, "-999"},
      {-1000, "-1,000"},
      {-123456, "-123,456"},
      {-2147483647 - 1, "-2,147,483,648"},
      {3000000000, "3,000,000,000"},
      {(int64_t)(uint32_t)3000000000u, "3,000,000,000"},
      {INT64_MAX, "9,223,372,036,854,775,807"},
      {INT64_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const auto& example : cases) EXPECT_EQ(grouped(example.value), example.text) << example.value;
  EXPECT_EQ(grouped(INT64_MIN).size(), GROUPED_TEXT_SIZE - 1u);
}

TEST(FormatGrouped, SeparatorArgumentUsesItsFirstCharacter) {
  load_machine("drive C none\ncountry . ,\n");
  EXPECT_EQ(grouped(1234567), "1.234.567");
  EXPECT_EQ(grouped(1234567, ""), "1.234.567");
  EXPECT_EQ(grouped(1234567, "'"), "1'234'567");
  EXPECT_EQ(grouped(1234567, " x"), "1 234 567");
}

TEST(FormatGrouped, FailedCountryQueryFallsBackToComma) {
  load_machine("drive C none\ncountry fail\n");
  EXPECT_EQ(grouped(-1234567), "-1,234,567");
}

TEST(FormatGrouped, NoHeapBlockGivesNullAndKeepsThePreviousText) {
  load_machine("drive C none\nheap 1\n");
  const char* first = format_grouped(4096, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(format_grouped(77, nullptr), nullptr);
  EXPECT_STREQ(first, "4,096");
}

TEST(FormatGrouped, OneBufferForEveryCallAndFormatRealLeavesItAlone) {
  load_machine("drive C none\n");
  const char* first = format_grouped(1, nullptr);
  const char* second = format_grouped(22, nullptr);
  EXPECT_EQ(first, second);
  format_real(1.5f, "%.1lf", nullptr);
  EXPECT_STREQ(second, "22");
}

}  // namespace
