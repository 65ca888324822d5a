#include "platform/hosted/progress_line_display.h"

#include <gtest/gtest.h>
#include <locale.h>

namespace {

TEST(ProgressLineDisplay, NothingThatCouldSteerTheTerminalGetsThrough) {
#ifndef _WIN32
  // Linux's surface takes the widths of wide characters from wcwidth, which
  // reads them from LC_CTYPE; Windows' console cells need no locale.
  ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
#endif
  const struct {
    std::string row;
    unsigned columns;
    bool utf8;
    unsigned model_cursor;
    std::string shown;
    unsigned cursor;
  } cases[] = {
      {"C:/usr/lib", 80, true, 10, "C:/usr/lib", 10},
      {"C:/a\x1b[31mred", 80, true, 4, "C:/a?[31mred", 4},
      {"C:/new\nline\ttab\r\x7f", 80, true, 0, "C:/new?line?tab??", 0},
      {"C:/\xC3\xA9t\xC3\xA9", 80, true, 8, "C:/\xC3\xA9t\xC3\xA9", 6},       // é counts one column
      {"C:/\xC3\xA9t\xC3\xA9", 80, false, 8, "C:/?t?", 6},                     // not a UTF-8 terminal
      {"C:/\xC3(\xFF\xE2\x82", 80, true, 0, "C:/?(???", 0},                   // malformed
      {"C:/\xC2\x9B" "2J", 80, true, 0, "C:/?2J", 0},                          // C1 control CSI
      {"C:/\xE0\x80\xAF", 80, true, 0, "C:/???", 0},                           // overlong
      {"C:/\xED\xA0\x80", 80, true, 0, "C:/???", 0},                           // surrogate
      {"C:/abcdefghij", 8, true, 13, "C:/abcd", 7},                            // clipped to columns - 1
      {"C:/ab", 80, true, 9, "C:/ab", 9},                                      // cursor past the text
      {"C:/\xE6\x97\xA5\xE6\x9C\xAC", 6, true, 9, "C:/\xE6\x97\xA5", 5},       // wide characters
  };
  for (const auto& example : cases) {
    unsigned cursor = example.model_cursor;
    EXPECT_EQ(progress_line_display(example.row, example.columns, example.utf8, &cursor), example.shown) << example.row;
    EXPECT_EQ(cursor, example.cursor) << example.row;
  }
}

}  // namespace
