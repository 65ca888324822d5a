#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "platform/country.h"
#include "windows_test_support.h"

namespace {

// The separators of the user's locale, made ASCII: the no-break space of
// fr-FR a blank, the right single quote of de-CH an apostrophe. ctest runs
// this under each of these locales.
TEST(Country, SeparatorsOfTheUsersLocale) {
  const std::string locale = user_locale();
  const std::string set = locale_set_by_environment();
  if (!set.empty()) {
    ASSERT_EQ(locale, set);
  }
  const struct {
    const char* locale;
    char thousands;
    char decimal;
  } locales[] = {
      {"en-US", ',', '.'},
      {"de-DE", '.', ','},
      {"fr-FR", ' ', ','},
      {"de-CH", '\'', '.'},
      {"hi-IN", ',', '.'},
  };
  for (const auto& known : locales) {
    if (locale != known.locale) continue;
    CountryInfo info;
    ASSERT_NE(get_country_info(&info), 0);
    EXPECT_EQ(info.thousands_separator[0], known.thousands) << locale;
    EXPECT_EQ(info.decimal_separator[0], known.decimal) << locale;
    return;
  }
  GTEST_SKIP() << "no expected separators for " << locale;
}

// The report reads the separators alone: every other byte of DOS's record
// is zero, and each separator is a text of one character.
TEST(Country, RestOfTheRecordIsZero) {
  CountryInfo info;
  memset(&info, 0xA5, sizeof info);
  ASSERT_NE(get_country_info(&info), 0);
  EXPECT_NE(info.thousands_separator[0], '\0');
  EXPECT_NE(info.decimal_separator[0], '\0');
  EXPECT_NE(info.thousands_separator[0], info.decimal_separator[0]);
  CountryInfo rest = info;
  rest.thousands_separator[0] = '\0';
  rest.decimal_separator[0] = '\0';
  const CountryInfo zero{};
  EXPECT_EQ(memcmp(&rest, &zero, sizeof rest), 0);
}

}  // namespace
