/*
 * Checks that shown_safely leaves printable text and well-formed UTF-8 unchanged and puts question
 * marks in place of control characters and malformed bytes. A C1 control gets one mark for its two
 * bytes, a malformed sequence one for each byte.
 */
#include "platform/hosted/safe_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DrivePathShownSafely, ControlCharactersAndMalformedUtf8AreQuestionMarks) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"/mnt/plain disk", "/mnt/plain disk"},
      {"/mnt/caf\xC3\xA9/\xE2\x82\xAC/\xF0\x9F\x98\x80", "/mnt/caf\xC3\xA9/\xE2\x82\xAC/\xF0\x9F\x98\x80"},
      {"/red\x1b[31m", "/red?[31m"},
      {"/title\x1b]0;x\x07", "/title?]0;x?"},
      {"tab\tnew\nline\rdel\x7F", "tab?new?line?del?"},
      {"c1 \xC2\x9B" "31m and \xC2\x80", "c1 ?31m and ?"},  // U+009B is the terminal's CSI
      {"nbsp \xC2\xA0", "nbsp \xC2\xA0"},                    // U+00A0 is past the C1 controls
      {"latin-1 \xE9t\xE9", "latin-1 ?t?"},
      {"cut \xE2\x82", "cut ??"},
      {"overlong \xC0\xAF \xE0\x80\xAF", "overlong ?? ???"},
      {"surrogate \xED\xA0\x80", "surrogate ???"},
      {"past U+10FFFF \xF4\x90\x80\x80", "past U+10FFFF ????"},
      {"lone \x80\xBF continuation", "lone ?? continuation"},
  };
  for (const auto& example : cases) EXPECT_EQ(shown_safely(example.text), example.shown) << example.text;
  // The length of 10 (3 + 1 + 6) keeps the NUL inside the string; without it the text would end at
  // "nul".
  EXPECT_EQ(shown_safely(std::string("nul\0inside", 10)), "nul?inside");
}

}  // namespace
