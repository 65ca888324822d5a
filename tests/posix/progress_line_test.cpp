#include "platform/posix/progress_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <unistd.h>

#include "platform/console.h"

namespace {

TEST(ProgressLineDisplay, NothingThatCouldSteerTheTerminalGetsThrough) {
  ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);  // for the widths of wide characters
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

// The model's row as the terminal shows it once what is pending is
// painted: the row of the last paint ("\r", the row, "\x1b[K").
std::string painted_row(int terminal_end) {
  static std::string shown;
  progress_line_flush();
  char text[4096];
  const ssize_t count = read(terminal_end, text, sizeof text);
  const std::string painted = count > 0 ? std::string(text, (size_t)count) : "";
  const size_t end = painted.rfind("\x1b[K");
  if (end != std::string::npos) {
    const size_t start = painted.rfind('\r', end);
    shown = start == std::string::npos ? "?" : painted.substr(start + 1, end - start - 1);
  }
  return shown;
}

// The walk prints each name over the one before it without blanking: what
// is left of a longer name shows, as on DOS's console. Names go straight
// into the row unless a character in them moves the cursor.
TEST(ProgressLineModel, NamesOverwriteWithoutBlanking) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
  progress_line_attach(ends[1], false);
  console_write_from_line_start("C:/dir/");
  console_clear_to_end_of_line();
  const uint16_t column = console_cursor_column();
  const uint16_t row = console_cursor_row();
  const struct {
    const char* name;
    const char* row;
  } steps[] = {
      {"longname.txt", "C:/dir/longname.txt"},
      {"a.b", "C:/dir/a.bgname.txt"},
      {"", "C:/dir/a.bgname.txt"},
      {"x\by", "C:/dir/y.bgname.txt"},
      {"12\r3", "3:/dir/12bgname.txt"},
  };
  for (const auto& step : steps) {
    console_move_cursor(column, row);
    console_write(step.name);
    EXPECT_EQ(painted_row(ends[0]), step.row) << step.name;
  }
  console_write_from_line_start("C:/other/");
  console_clear_to_end_of_line();
  EXPECT_EQ(painted_row(ends[0]), "C:/other/");
  progress_line_attach(-1, false);
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
