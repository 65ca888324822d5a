#include "platform/windows/console_cells.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/hosted/progress_line_display.h"

namespace {

std::string hex(uint32_t code_point) {
  char text[16];
  snprintf(text, sizeof text, "U+%04X", (unsigned)code_point);
  return text;
}

TEST(ConsoleCells, OfACharacter) {
  const struct {
    uint32_t code_point;
    int cells;
  } cases[] = {
      {'A', 1},      {'~', 1},
      {0x00E9, 1},   // é
      {0x00B1, 1},   // ±, of ambiguous width: narrow, as the Linux terminal has it
      {0x00AD, 1},   // the soft hyphen shows
      {0x0301, 0},   // a combining acute accent
      {0x20DD, 0},   // an enclosing circle
      {0x200B, 0},   // the zero-width space
      {0xFEFF, 0},   // the byte order mark, a zero-width no-break space
      {0xFE0F, 0},   // a variation selector
      {0x4E2D, 2},   // 中
      {0x3000, 2},   // the ideographic space
      {0x303F, 1},   // the ideographic half fill space, among wide neighbours
      {0x3099, 0},   // a combining voiced sound mark, inside a wide block
      {0x3041, 2},   // ぁ
      {0x30A2, 2},   // ア
      {0xFF71, 1},   // ｱ, half-width katakana
      {0xAC00, 2},   // 가, the first Hangul syllable
      {0xD7A3, 2},   // the last
      {0x1100, 2},   // a leading Hangul consonant
      {0x1161, 0},   // a vowel that joins it
      {0xFF21, 2},   // Ａ, full-width
      {0xFF60, 2},   // the last full-width form
      {0xFF61, 1},   // the first half-width one
      {0xFFE6, 2},   // ￦, full-width
      {0x231A, 2},   // ⌚, an emoji of the BMP
      {0x1F600, 2},  // 😀, past the BMP
      {0x20000, 2},  // the first CJK Extension B ideograph
      {0x1D400, 2},  // a mathematical letter: one cell on some consoles, two on wine's
      {0xD800, -1},  // a surrogate is no character
      {0xDFFF, -1},
  };
  for (const auto& example : cases) {
    EXPECT_EQ(console_character_cells(example.code_point), example.cells) << hex(example.code_point);
  }
}

TEST(ConsoleCells, OfUtf16Text) {
  const struct {
    std::wstring text;
    unsigned cells;
  } cases[] = {
      {L"", 0},
      {L"M:\\DATA", 7},
      {L"e\u0301", 1},                   // a letter and its accent
      {L"\u4E2D\u6587", 4},
      {L"\xD83D\xDE00", 2},              // a surrogate pair, one emoji
      {L"a\xD840\xDC00z", 4},            // CJK Extension B between two letters
      {L"a\xD800z", 3},                  // a lone high surrogate shows as one replacement character
      {L"a\xDC00z", 3},                  // a lone low one
      {L"\xDE00\xD83D", 2},              // a pair the wrong way round: two lone halves
      {L"\xD83D", 1},                    // cut short at the end
  };
  for (const auto& example : cases) {
    EXPECT_EQ(console_text_cells(example.text), example.cells) << testing::PrintToString(example.text);
  }
}

TEST(ConsoleCells, UnitsWithinCellsNeverSplitACharacter) {
  const struct {
    std::wstring text;
    unsigned cells;
    size_t units;
  } cases[] = {
      {L"abc", 2, 2},
      {L"abc", 9, 3},
      {L"\u4E2D\u6587", 3, 1},           // the second would end past the third cell
      {L"\u4E2D\u6587", 4, 2},
      {L"\xD83D\xDE00z", 1, 0},          // not half a pair
      {L"\xD83D\xDE00z", 2, 2},
      {L"e\u0301x", 1, 2},               // the accent stays with its letter
      {L"", 5, 0},
  };
  for (const auto& example : cases) {
    EXPECT_EQ(console_units_within_cells(example.text, example.cells), example.units)
        << testing::PrintToString(example.text) << " in " << example.cells;
  }
}

// The line as the Windows console is given it: cut where the next character
// would end past the column before the window's last, with the cursor (in
// bytes of the row) turned into cells.
TEST(ConsoleCells, ClipTheProgressLine) {
  std::string wide_characters;
  for (int count = 0; count < 30; ++count) wide_characters += "\xE4\xB8\xAD";  // 中
  const struct {
    std::string row;
    unsigned cursor;
    size_t shown_characters;  // wide ones, after the first `prefix` bytes
    size_t prefix;
    unsigned shown_cursor;
  } cases[] = {
      {"M:\\" + wide_characters, 3 + 90, 18, 3, 39},  // they fill the 39 cells
      {"M:\\x" + wide_characters, 4 + 3, 17, 4, 6},   // the 18th would take the 39th and 40th
  };
  for (const auto& example : cases) {
    unsigned cursor = example.cursor;
    EXPECT_EQ(progress_line_display(example.row, 40, true, &cursor),
              example.row.substr(0, example.prefix + 3 * example.shown_characters))
        << example.row;
    EXPECT_EQ(cursor, example.shown_cursor) << example.row;
  }
}

}  // namespace
