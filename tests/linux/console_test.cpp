// The console on a Linux host: the model's row as the walk writes it, and
// the fast way the walk's names and paths take into it.

#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "../support/temporary_tree.h"
#include "platform/hosted/console_model.h"
#include "platform/hosted/console_model_seam.h"
#include "platform/hosted/progress_line.h"
#include "platform/linux/host_drives.h"
#include "platform/linux/progress_line_surface.h"
#include "scan/scan_directory.h"
#include "scan/scan_totals.h"

namespace {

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
// is left of a longer name shows, as on DOS's console. A control character
// in a name shows as "?" and moves nothing.
TEST(ProgressLineModel, NamesOverwriteWithoutBlanking) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
  progress_line_attach_terminal(ends[1], false);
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
      {"x\by", "C:/dir/x?ygname.txt"},
      {"12\r3", "C:/dir/12?3name.txt"},
  };
  for (const auto& step : steps) {
    console_move_cursor(column, row);
    console_write(step.name);
    EXPECT_EQ(painted_row(ends[0]), step.row) << step.name;
  }
  console_write_from_line_start("C:/other/");
  console_clear_to_end_of_line();
  EXPECT_EQ(painted_row(ends[0]), "C:/other/");
  progress_line_attach_terminal(-1, false);
  close(ends[0]);
  close(ends[1]);
}

// The model's row up to its last character that is not blank.
std::string model_row() {
  SpinningLock guard(console_model.lock);
  return console_model_text();
}

// A text that ends before the right edge goes straight into the row, and
// ends as the window logic would have left it, its control characters shown
// as "?"; a text that wraps takes the window logic.
TEST(ConsoleFastPath, OnlyTextsThatPutCharactersInARowGoStraightIn) {
  const std::string to_the_edge(CONSOLE_MODEL_WIDTH - 7, 'e');  // from column 7: its last character on the edge
  const std::string short_of_the_edge(CONSOLE_MODEL_WIDTH - 8, 's');
  const struct {
    std::string name;
    bool in_place;
    std::string row;
    uint16_t column;  // the cursor's afterwards, from 1
  } cases[] = {
      {"name.txt", true, "C:/dir/name.txt", 16},
      {"", true, "C:/dir/", 8},
      {"tab\there", true, "C:/dir/tab?here", 16},
      {short_of_the_edge, true, "C:/dir/" + short_of_the_edge, CONSOLE_MODEL_WIDTH},
      {to_the_edge, false, "", 1},                     // wraps, and the one row scrolls away
      {"x\by", true, "C:/dir/x?y", 11},
      {"ab\rc", true, "C:/dir/ab?c", 12},
      {"new\nline", true, "C:/dir/new?line", 16},
      {"bell\a\x7f", true, "C:/dir/bell??", 14},
      {"\x1b[31m", true, "C:/dir/?[31m", 13},
  };
  progress_line_attach_terminal(-1, false);
  for (const auto& example : cases) {
    console_write_from_line_start("C:/dir/");
    console_clear_to_end_of_line();
    const uint64_t before = console_model_writes_in_place();
    console_write(example.name.c_str());
    EXPECT_EQ(console_model_writes_in_place() - before, example.in_place ? 1u : 0u) << example.name.size();
    EXPECT_EQ(model_row(), example.row) << example.name.size();
    EXPECT_EQ(console_cursor_column(), example.column) << example.name.size();
  }
}

// The walk of a real tree writes each directory's path and each file's
// name once, and every one of them straight into the row, even a name as
// long as a name can be at the end of a path near as long as a path can be.
TEST(ConsoleFastPath, TheWalkWritesEveryPathAndNameStraightIntoTheRow) {
  TemporaryTree tree;
  const std::string long_name(NAME_MAX, 'n');
  tree.file("top", 1).directory("sub").file("sub/" + long_name, 2).file("sub/tab\tname", 3);
  uint64_t directories = 2;  // the root and sub/
  std::string deep = "sub";
  const std::string level(200, 'd');
  while (tree.root().size() + 1 + deep.size() + 1 + level.size() + 1 + NAME_MAX < PATH_MAX) {
    deep += "/" + level;
    tree.directory(deep);
    ++directories;
  }
  tree.file(deep + "/" + long_name, 4);
  ASSERT_GT(deep.size(), (size_t)PATH_MAX - NAME_MAX - 2 * level.size()) << "a path near as long as a path can be";

  ASSERT_EQ(setenv("MORVELIN_DRIVES", ("C=" + tree.root()).c_str(), 1), 0);
  std::string error;
  ASSERT_TRUE(load_host_drives(&error)) << error;
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
  progress_line_attach_terminal(ends[1], true);
  scan_totals = ScanTotals{};

  const uint64_t before = console_model_writes_in_place();
  EXPECT_EQ(scan_directory("C:/"), 1);
  const uint64_t in_place = console_model_writes_in_place() - before;

  progress_line_attach_terminal(-1, false);
  close(ends[0]);
  close(ends[1]);
  unsetenv("MORVELIN_DRIVES");
  EXPECT_EQ(scan_totals.file_count, 4u);
  EXPECT_EQ(in_place, directories + scan_totals.file_count) << "every path and every name";
}

}  // namespace
