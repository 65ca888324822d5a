#include "platform/linux/locale_separators.h"

#include <gtest/gtest.h>


namespace {

TEST(LocaleSeparators, NearestAsciiCharacter) {
  const struct {
    char32_t code;
    char nearest;
  } cases[] = {
      {U',', ','},     {U'.', '.'},     {U'\'', '\''},   {U'~', '~'},
      {U' ', ' '},     {0xA0, ' '},     {0x202F, ' '},   {0x2009, ' '},   {0x3000, ' '},  // spaces of any kind
      {0x2019, '\''},  {0x02BC, '\''},  {0x066B, '.'},   {0x066C, ','},   {0x00B7, '.'},
      {U'\t', '\0'},   {0x7F, '\0'},    {0x00, '\0'},    {0x20AC, '\0'},  {0x2550, '\0'},  // nothing near
      {0xD800, '\0'},  {0x110000, '\0'},
  };
  for (const auto& example : cases) {
    EXPECT_EQ(nearest_ascii_character(example.code), example.nearest) << std::hex << (unsigned long)example.code;
  }
}

TEST(LocaleSeparators, ThousandsSeparatorNeverReadsAsTheDecimalOne) {
  const struct {
    char thousands;  // '\0': the locale has none, or none near ASCII
    char decimal;
    char shown;
  } cases[] = {
      {',', '.', ','},  {'.', ',', '.'},   {' ', ',', ' '},  {'\'', '.', '\''},  // distinct: the locale's own
      {'\0', ',', '.'}, {'\0', '.', ','},  {'\0', ' ', ','}, {'\0', '\'', ','},
      {',', ',', '.'},  {'.', '.', ','},   {' ', ' ', ','},  {'\'', '\'', ','},
  };
  for (const auto& example : cases) {
    EXPECT_EQ(thousands_separator_beside(example.thousands, example.decimal), example.shown)
        << "thousands '" << example.thousands << "', decimal '" << example.decimal << "'";
  }
}

TEST(LocaleSeparators, FirstCharacterInTheLocalesCharacterSet) {
  const struct {
    const char* text;
    const char* codeset;
    char fallback;
    char separator;
  } cases[] = {
      {",", "UTF-8", '.', ','},
      {".", "UTF-8", ',', '.'},
      {"'", "UTF-8", ',', '\''},
      {"", "UTF-8", ',', ','},
      {"", "UTF-8", '.', '.'},
      {".,", "UTF-8", ',', '.'},                // the first character only
      {"\xC2\xA0", "UTF-8", ',', ' '},          // no-break space
      {"\xE2\x80\xAF", "UTF-8", ',', ' '},      // narrow no-break space
      {"\xE2\x80\x89", "UTF-8", ',', ' '},      // thin space
      {"\xE2\x80\x99", "UTF-8", ',', '\''},     // right single quote
      {"\xD9\xAB", "UTF-8", ',', '.'},          // Arabic decimal separator
      {"\xD9\xAC", "UTF-8", '.', ','},          // Arabic thousands separator
      {"\xE2\x82\xAC", "UTF-8", ',', ','},      // nothing near: the fallback
      // Malformed UTF-8 is no character at all, however near what it would spell.
      {"\xA0", "UTF-8", ',', ','},              // a lone continuation byte
      {"\xFF", "UTF-8", '.', '.'},
      {"\xC0\xAE", "UTF-8", ',', ','},          // "." in two bytes
      {"\xE0\x80\xAE", "UTF-8", ',', ','},      // "." in three bytes
      {"\xE0\x82\xA0", "UTF-8", '.', '.'},      // a no-break space in three bytes
      {"\xED\xA0\x80", "UTF-8", ',', ','},      // a surrogate
      {"\xF4\x90\x80\x80", "UTF-8", ',', ','},  // beyond U+10FFFF
      {"\xE2\x80", "UTF-8", ',', ','},          // cut short
      {"\xC2", "UTF-8", '.', '.'},
      {"\xC2\xA0\xFF", "UTF-8", ',', ','},      // spoilt after a good first character
      {"\xC2\xA0\xE2\x80", "UTF-8", ',', ','},  // cut short after it
      // 8-bit character sets put their spaces where they like.
      {"\x9A", "KOI8-R", ',', ' '},             // KOI8-R's no-break space
      {"\xA0", "KOI8-R", ',', ','},             // a box-drawing line there
      {"\xA0", "ISO-8859-1", ',', ' '},
      {"\xA0", "ISO-8859-5", ',', ' '},
      {"\xA0", "CP1251", ',', ' '},
      {"\x92", "CP1252", ',', '\''},            // right single quote
      {"\xA0", "ANSI_X3.4-1968", ',', ','},     // the C locale's 7 bits
      {".", "ANSI_X3.4-1968", ',', '.'},
      {".", "NO-SUCH-CHARACTER-SET", ',', ','},
  };
  for (const auto& example : cases) {
    EXPECT_EQ(ascii_separator(example.text, example.codeset, example.fallback), example.separator)
        << example.codeset << " \"" << example.text << "\"";
  }
}

}  // namespace
