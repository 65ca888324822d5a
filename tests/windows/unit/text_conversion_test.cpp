#include "platform/windows/text_conversion.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/windows/windows_api.h"

namespace {

const wchar_t REPLACEMENT = 0xFFFD;

std::string hex(const std::string& bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    static const char DIGITS[] = "0123456789ABCDEF";
    if (!text.empty()) text += ' ';
    text += DIGITS[byte >> 4];
    text += DIGITS[byte & 15];
  }
  return text;
}

std::string utf8_of(const std::wstring& text) { return utf8_from_utf16(text.data(), text.size()); }

bool holds_surrogate(const std::wstring& text) {
  for (wchar_t unit : text) {
    if (unit >= 0xD800 && unit < 0xE000) return true;
  }
  return false;
}

TEST(TextConversion, WellFormedUtf8ToUtf16AndBack) {
  const struct {
    std::string utf8;
    std::wstring utf16;
  } cases[] = {
      {"", L""},
      {"MORVELIN.EXE", L"MORVELIN.EXE"},
      {"Gr\xC3\xBC\xC3\x9F" "e", L"Gr\u00FC\u00DFe"},
      {"\xE4\xB8\xAD\xE6\x96\x87", L"\u4E2D\u6587"},
      {"\xEF\xBF\xBD", L"\uFFFD"},
      {"\xF0\x9F\x98\x80.txt", L"\xD83D\xDE00.txt"},      // a surrogate pair
      {"\xF4\x8F\xBF\xBF", L"\xDBFF\xDFFF"},               // U+10FFFF, the last code point
      {"\xF0\x90\x80\x80", L"\xD800\xDC00"},               // U+10000, the first beyond 16 bits
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},  // the length counts, not a NUL
  };
  for (const auto& example : cases) {
    EXPECT_EQ(utf16_from_utf8(example.utf8), example.utf16) << hex(example.utf8);
    EXPECT_EQ(utf8_of(example.utf16), example.utf8) << hex(example.utf8);
  }
}

TEST(TextConversion, TakesOnlyTheGivenLength) {
  EXPECT_EQ(utf16_from_utf8("abc", 2), L"ab");
  EXPECT_EQ(utf16_from_utf8("abc", 0), L"");
  EXPECT_EQ(utf8_from_utf16(L"abc", 1), "a");
  EXPECT_EQ(utf8_from_utf16(L"abc", 0), "");
}

// Whatever the number of replacement characters the system makes of a bad
// sequence, the text around it survives and no surrogate half comes out:
// a name of the host must not turn into UTF-16 that no file has.
TEST(TextConversion, MalformedUtf8BecomesReplacementCharacters) {
  const std::string malformed[] = {
      "\x80",                  // a continuation byte alone
      "\xC3",                  // a sequence cut short
      "\xE4\xB8",              // a longer one cut short
      "\xF0\x9F\x98",          // a four-byte one cut short
      "\xFF",                  // never in UTF-8
      "\xC0\xAF",              // an overlong '/'
      "\xE0\x80\xAF",          // an overlong '/' in three bytes
      "\xED\xA0\x80",          // a high surrogate written as UTF-8
      "\xED\xBF\xBF",          // a low one
      "\xED\xA0\xBD\xED\xB8\x80",  // a pair written as two halves (CESU-8)
      "\xF4\x90\x80\x80",      // beyond U+10FFFF
  };
  for (const std::string& bad : malformed) {
    const std::wstring converted = utf16_from_utf8("a" + bad + "b");
    ASSERT_GE(converted.size(), 3u) << hex(bad);
    EXPECT_EQ(converted.front(), L'a') << hex(bad);
    EXPECT_EQ(converted.back(), L'b') << hex(bad);
    for (size_t i = 1; i + 1 < converted.size(); ++i) EXPECT_EQ(converted[i], REPLACEMENT) << hex(bad) << " at " << i;
    EXPECT_FALSE(holds_surrogate(converted)) << hex(bad);
  }
}

// NTFS takes any 16-bit units in a name, paired or not; the report's UTF-8
// must stay UTF-8.
TEST(TextConversion, LoneSurrogatesBecomeReplacementCharacters) {
  const std::string R = "\xEF\xBF\xBD";
  const struct {
    std::wstring utf16;
    std::string utf8;
  } cases[] = {
      {std::wstring(L"a") + L'\xD800' + L"b", "a" + R + "b"},                   // a high half alone
      {std::wstring(L"a") + L'\xDC00' + L"b", "a" + R + "b"},                   // a low half alone
      {std::wstring(L"a") + L'\xD83D', "a" + R},                                // a high half at the end
      {std::wstring(1, L'\xDE00') + L"a", R + "a"},                             // a low half at the start
      {std::wstring(L"\xDE00\xD83D"), R + R},                                   // a pair the wrong way round
      {std::wstring(L"\xD83D\xD83D\xDE00"), R + "\xF0\x9F\x98\x80"},            // a half, then a pair
  };
  for (const auto& example : cases) EXPECT_EQ(hex(utf8_of(example.utf16)), hex(example.utf8));
}

TEST(TextConversion, PlusMinusInTheCodePagesOfRedirectedOutput) {
  const struct {
    unsigned code_page;
    std::string bytes;
  } cases[] = {
      {437, "\xF1"},  // the OEM page of the United States
      {850, "\xF1"},  // and of Western Europe
      {CP_UTF8, "\xC2\xB1"},
      {CP_UTF7, "+ALE-"},  // neither Unicode page takes a default character
  };
  for (const auto& example : cases) {
    EXPECT_EQ(hex(code_page_from_utf16(L"\u00B1", example.code_page)), hex(example.bytes)) << example.code_page;
  }
}

TEST(TextConversion, CodePageTextKeepsAsciiAndLineEnds) {
  const std::wstring text = L"Disk space used      :         2,500 bytes\r\n\t 512 bytes\r\n";
  EXPECT_EQ(code_page_from_utf16(text, 437), utf8_of(text));
  EXPECT_EQ(code_page_from_utf16(text, CP_UTF8), utf8_of(text));
  EXPECT_EQ(code_page_from_utf16(L"", 437), "");
  EXPECT_EQ(code_page_from_utf16(L"", CP_UTF8), "");
}

TEST(TextConversion, CharacterThatThePageLacksIsQuestionMark) {
  EXPECT_EQ(code_page_from_utf16(L"a\u4E2Db", 437), "a?b");
  EXPECT_EQ(code_page_from_utf16(std::wstring(L"a") + L'\xD800' + L"b", 437), "a?b");
  EXPECT_EQ(hex(code_page_from_utf16(std::wstring(L"a") + L'\xD800' + L"b", CP_UTF8)), hex("a\xEF\xBF\xBD" "b"));
}

// The system's "best fit" would write a letter the name does not have, and
// for some characters (a full-width backslash or quote) one that means
// something else: text_conversion.h promises the page's '?'.
TEST(TextConversion, CharacterThatThePageLacksIsNotALookAlike) {
  const std::wstring lacking[] = {L"\u0100", L"\u0141", L"\uFF3C", L"\uFF02", L"\u2019"};
  for (const std::wstring& character : lacking) {
    EXPECT_EQ(code_page_from_utf16(character, 437), "?") << std::hex << (unsigned)character[0];
  }
}

}  // namespace
