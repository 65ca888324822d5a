/*
 * Runs the text window against a screen made of strings, so a test can compare the whole picture,
 * the cursor and the bell count after some input. Window connects four callbacks to its own Rows;
 * the window functions draw through them and the tests read the rows back. Stream input goes
 * through write, where control characters act, and names go through write_text, where they show as
 * question marks. The callbacks count cells from 0, while the cursor is moved and reported from 1.
 */
#include "platform/all/text_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A small window of rows of text, to see every edge at once.
struct Rows {
  std::vector<std::string> text;
  int bells = 0;
};

void put(void* context, uint16_t column, uint16_t row, char character) {
  static_cast<Rows*>(context)->text[row][column] = character;
}
// `end` is exclusive. Dots, unlike the spaces of a new or scrolled-in row, show exactly which
// cells were cleared.
void clear(void* context, uint16_t row, uint16_t first, uint16_t end) {
  for (uint16_t column = first; column < end; ++column) static_cast<Rows*>(context)->text[row][column] = '.';
}
// The new bottom row takes its width from the row that has just become the first, so a window
// needs at least two rows to scroll here.
void scroll(void* context) {
  std::vector<std::string>& text = static_cast<Rows*>(context)->text;
  text.erase(text.begin());
  text.push_back(std::string(text[0].size(), ' '));
}
void bell(void* context) { ++static_cast<Rows*>(context)->bells; }

struct Window {
  Rows rows;
  TextWindow window;
  Window(uint16_t width, uint16_t height) {
    rows.text.assign(height, std::string(width, ' '));
    // The surface holds the address of this object's own rows: a copied Window would go on drawing
    // into the original's.
    window = TextWindow{width, height, 0, 0, ScreenSurface{&rows, put, clear, scroll, bell}};
  }
  // A character at a time, as a stream reaches the window.
  Window& write(const char* text) {
    while (*text != '\0') text_window_write(&window, *text++);
    return *this;
  }
  Window& write_text(const char* text) {
    text_window_write_text(&window, text);
    return *this;
  }
  // Column first, then row: a fresh window gives "1,1".
  std::string cursor() const {
    return std::to_string(text_window_cursor_column(&window)) + "," + std::to_string(text_window_cursor_row(&window));
  }
};

TEST(TextWindow, ControlCharactersMoveTheCursor) {
  const struct {
    const char* input;
    std::vector<std::string> rows;
    const char* cursor;
    int bells;
  } cases[] = {
      {"ab", {"ab   ", "     ", "     "}, "3,1", 0},
      {"abc\rX", {"Xbc  ", "     ", "     "}, "2,1", 0},
      {"ab\nc", {"ab   ", "  c  ", "     "}, "4,2", 0},
      {"abc\b\bX", {"aXc  ", "     ", "     "}, "3,1", 0},
      {"\b\bX", {"X    ", "     ", "     "}, "2,1", 0},
      {"a\ab\a", {"ab   ", "     ", "     "}, "3,1", 2},
      {"abcde", {"abcde", "     ", "     "}, "1,2", 0},          // wraps past the right edge
      {"abcdefg", {"abcde", "fg   ", "     "}, "3,2", 0},
      {"1\r\n2\r\n3\r\n4", {"2    ", "3    ", "4    "}, "2,3", 0},  // scrolls below the bottom
      {"1\n2", {"1    ", " 2   ", "     "}, "3,2", 0},              // a line feed keeps the column
      {"\n\nabcdeX", {"     ", "abcde", "X    "}, "2,3", 0},      // wrapping off the bottom scrolls
  };
  for (const auto& example : cases) {
    Window window(5, 3);
    window.write(example.input);
    EXPECT_EQ(window.rows.text, example.rows) << example.input;
    EXPECT_EQ(window.cursor(), example.cursor) << example.input;
    EXPECT_EQ(window.rows.bells, example.bells) << example.input;
  }
}

// A path or a name: no byte of it moves the cursor or sounds the bell.
TEST(TextWindow, TextShowsEveryControlCharacterAsAQuestionMark) {
  const struct {
    const char* input;
    std::vector<std::string> rows;
    const char* cursor;
  } cases[] = {
      {"a\rb", {"a?b  ", "     ", "     "}, "4,1"},
      {"a\nb", {"a?b  ", "     ", "     "}, "4,1"},
      {"ab\b\bc", {"ab??c", "     ", "     "}, "1,2"},
      {"\a\t\x1b", {"???  ", "     ", "     "}, "4,1"},
      {"\x01\x1f\x20~\x7f", {"?? ~\x7f", "     ", "     "}, "1,2"},  // DEL and above are glyphs
      {"\xb0\xf1", {"\xb0\xf1   ", "     ", "     "}, "3,1"},
      {"abcd\r\n", {"abcd?", "?    ", "     "}, "2,2"},  // wraps as any character does
  };
  for (const auto& example : cases) {
    Window window(5, 3);
    window.write_text(example.input);
    EXPECT_EQ(window.rows.text, example.rows) << example.input;
    EXPECT_EQ(window.cursor(), example.cursor) << example.input;
    EXPECT_EQ(window.rows.bells, 0) << example.input;
  }
}

// The fifth character wraps at once, so the carriage return acts on the second row and "ab" lands
// there. The clear then covers columns 2 to 4, counted from 0, and leaves the first row alone.
TEST(TextWindow, ClearToEndOfLineKeepsTheCursor) {
  Window window(5, 2);
  window.write("abcde\rab");
  text_window_clear_to_end_of_line(&window.window);
  EXPECT_EQ(window.rows.text[1], "ab...");
  EXPECT_EQ(window.cursor(), "3,2");
}

TEST(TextWindow, MovesInsideTheWindowOnly) {
  Window window(5, 3);
  text_window_move_cursor(&window.window, 4, 2);
  EXPECT_EQ(window.cursor(), "4,2");
  // A position outside is ignored whole, not pulled to the nearest edge: 6,1 leaves the cursor at
  // 4,2 rather than moving it to 5,1.
  for (auto position : {std::pair<int, int>{0, 1}, {1, 0}, {6, 1}, {1, 4}, {6, 4}}) {
    text_window_move_cursor(&window.window, position.first, position.second);
    EXPECT_EQ(window.cursor(), "4,2") << position.first << "," << position.second;
  }
  text_window_move_cursor(&window.window, 5, 3);
  window.write("Z");
  EXPECT_EQ(window.rows.text[1], "    Z");  // the bottom right cell, then a scroll
  EXPECT_EQ(window.cursor(), "1,3");
}

}  // namespace
