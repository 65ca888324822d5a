// MORVELIN.EXE in a console: wine's console on a tmux pane, 100 columns by
// 30 rows. A walk is caught while it runs by watching the pane, and held
// there with SIGSTOP, so that what the progress line shows mid-walk, and
// a Ctrl-C in the middle of the walk, do not depend on timing.

#include <gtest/gtest.h>
#include <stdint.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "../../support/report_text.h"
#include "../../support/requirement.h"
#include "../../support/run_process.h"
#include "../../support/sim_process.h"
#include "../../support/temporary_tree.h"
#include "tmux_session.h"
#include "wine_machine.h"
#include "wine_view.h"

namespace {

using namespace std::chrono_literals;

const int COLUMNS = 100;
const int ROWS = 30;
const char GATHERING[] = "Gathering file and directory information for drive M: ...";
// What a console program stopped by Ctrl-C ends with, 0xC000013A, as wine
// gives it to the host: its low byte.
const int INTERRUPTED_STATUS = 0x3A;

// Every path of the walk starts with this folder, wider than the pane: the
// line shows the same first columns whichever entry the walk is at.
const std::string TOP = "progress-" + std::string(141, 'x');

#define REQUIRE_CONSOLE_TEST()                                                                       \
  do {                                                                                               \
    REQUIRE_OR_SKIP(TMUX_PATH[0] != '\0', "needs tmux");                                             \
    REQUIRE_OWN_FILESYSTEM();                                                                       \
  } while (0)

// Some 50,000 entries under `top`: wine walks them in about a second, long
// enough to be seen at it.
void build_slow_tree(TemporaryTree& tree, const std::string& top = TOP) {
  tree.directory(top);
  for (int folder = 0; folder < 50; ++folder) {
    const std::string upper = top + "/folder" + std::to_string(folder);
    tree.directory(upper);
    for (int sub = 0; sub < 25; ++sub) {
      const std::string lower = upper + "/sub" + std::to_string(sub);
      tree.directory(lower);
      for (int file = 0; file < 40; ++file) tree.file(lower + "/file" + std::to_string(file) + ".dat", (uint64_t)(file * 131));
    }
  }
}

// The rows a terminal `columns` wide shows for `text`: a new row at each
// line feed and where a row passes the right edge, back to the row's start
// at a carriage return, tabs to the next multiple of 8 (at most the last
// column); each UTF-8 character takes one column, as every character of
// the texts given here does.
std::vector<std::string> rendered(const std::string& text, size_t columns) {
  std::vector<std::vector<std::string>> rows(1);
  size_t column = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    const char character = text[at];
    if (character == '\n') {
      rows.emplace_back();
      column = 0;
    } else if (character == '\r') {
      column = 0;
    } else if (character == '\t') {
      column = std::min((column / 8 + 1) * 8, columns - 1);
    } else {
      size_t length = 1;
      while (at + length < text.size() && ((unsigned char)text[at + length] & 0xC0) == 0x80) ++length;
      if (column == columns) {
        rows.emplace_back();
        column = 0;
      }
      std::vector<std::string>& row = rows.back();
      if (row.size() <= column) row.resize(column + 1, " ");
      row[column++] = text.substr(at, length);
      at += length - 1;
    }
  }
  std::vector<std::string> shown;
  for (const std::vector<std::string>& cells : rows) {
    std::string row;
    for (const std::string& cell : cells) row += cell;
    shown.push_back(row.erase(row.find_last_not_of(' ') + 1));
  }
  return shown;
}

// The same on a terminal too wide to wrap.
std::vector<std::string> rendered(const std::string& text) { return rendered(text, SIZE_MAX); }

std::string utf8_plus_minus(std::string text) {
  for (size_t at; (at = text.find('\xF1')) != std::string::npos;) text.replace(at, 1, "\xC2\xB1");
  return text;
}

std::string joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += "|" + row + "\n";
  return text;
}

// The lines the pane ran before the program, as it wrote them.
std::string lines_up_to(int count) {
  std::string text;
  for (int line = 1; line <= count; ++line) text += std::to_string(line) + "\n";
  return text;
}

// The screen as it should stand: the last rows of `expected`, then blank.
std::vector<std::string> screen_of(const std::vector<std::string>& expected, size_t rows = ROWS) {
  std::vector<std::string> wanted(expected.size() > rows ? expected.end() - rows : expected.begin(), expected.end());
  wanted.resize(rows);
  return wanted;
}

// The pane's screen once `accepted` takes it, or as it stands after a few
// seconds: wine's console host draws what the program wrote a little later.
std::vector<std::string> screen_once(const TmuxSession& session,
                                     const std::function<bool(const std::vector<std::string>&)>& accepted) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  std::vector<std::string> screen = session.screen();
  while (!accepted(screen) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
    screen = session.screen();
  }
  return screen;
}

void expect_screen(const TmuxSession& session, const std::vector<std::string>& expected, size_t rows = ROWS) {
  const std::vector<std::string> wanted = screen_of(expected, rows);
  const std::vector<std::string> screen =
      screen_once(session, [&](const std::vector<std::string>& shown) { return shown == wanted; });
  EXPECT_EQ(joined(screen), joined(wanted));
}

size_t row_of(const std::vector<std::string>& screen, const std::string& text) {
  for (size_t row = 0; row < screen.size(); ++row) {
    if (screen[row] == text) return row;
  }
  return screen.size();
}

// MORVELIN.EXE M: in a pane, its exit status written to a file after it.
class ConsoleRun {
 public:
  // `lines_before` lines are written first: with as many as the window
  // has rows, the program starts on its last, and its output scrolls it.
  // `argument` names what is walked.
  ConsoleRun(const WineMachine& machine, const std::string& tree, int lines_before = 0, int columns = COLUMNS,
             int rows = ROWS, const std::string& argument = "M:")
      : status_file_(unused_path("status")),
        session_(command(tree, status_file_, lines_before, argument), environment(machine), columns, rows) {}

  ~ConsoleRun() {
    // Held, it would take the signals of the session's end only when it
    // went on.
    if (program_ > 0) kill(program_, SIGCONT);
    unlink(status_file_.c_str());
  }

  TmuxSession& session() { return session_; }

  // Waits until the row below the announcement is one that `painted`
  // accepts, then holds the program; false if the run got past the walk
  // first, or never got to it. `seen` is the screen last seen.
  bool hold_when(const std::function<bool(const std::string& row)>& painted, std::string* seen) {
    return hold_when_screen(
        [&](const std::vector<std::string>& screen) {
          const size_t gathering = row_of(screen, GATHERING);
          return gathering + 1 < screen.size() && painted(screen[gathering + 1]);
        },
        [](const std::vector<std::string>& screen) {
          const size_t gathering = row_of(screen, GATHERING);
          return gathering + 2 < screen.size() && screen[gathering + 2].rfind("Disk space used", 0) == 0;
        },
        seen);
  }

  // The same for a screen that `painted` accepts; false as soon as one that
  // `finished` accepts shows the walk over.
  bool hold_when_screen(const std::function<bool(const std::vector<std::string>& screen)>& painted,
                        const std::function<bool(const std::vector<std::string>& screen)>& finished,
                        std::string* seen) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
      const std::vector<std::string> screen = session_.screen();
      *seen = joined(screen);
      if (finished(screen)) return false;
      if (painted(screen)) {
        program_ = find_descendant(session_.pane_process(), "MORVELIN.EXE");
        return program_ > 0 && kill(program_, SIGSTOP) == 0;
      }
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

  bool resume() const { return kill(program_, SIGCONT) == 0; }

  // Whether the held program has a SIGINT waiting for it, within a few
  // seconds: the terminal sends it once tmux has passed the key on.
  bool interrupt_pending() const {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string status = read_file("/proc/" + std::to_string(program_) + "/status");
      const size_t shared = status.find("\nShdPnd:");
      if (shared != std::string::npos && (strtoull(status.c_str() + shared + 8, nullptr, 16) >> (SIGINT - 1) & 1)) {
        return true;
      }
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  // The exit status, once the program has ended; -1 if it did not.
  int wait_for_status() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(WINE_RUN_SECONDS + 10);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string status = read_file(status_file_);
      if (!status.empty() && status.back() == '\n') {
        return atoi(status.c_str());
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

 private:
  static std::vector<std::string> command(const std::string& tree, const std::string& status_file, int lines_before,
                                          const std::string& argument) {
    // The terminal would echo a Ctrl-C as "^C" where the cursor stands,
    // over what the program shows: not echoed, the pane shows the program
    // alone. The shell outlives the Ctrl-C to write the status, and keeps
    // the pane open after it.
    const std::string script = "stty -echoctl; trap : INT; cd '" + tree + "' || exit 1; " +
                               (lines_before > 0 ? "seq 1 " + std::to_string(lines_before) + "; " : "") +
                               "timeout --foreground -k 5 " + std::to_string(WINE_RUN_SECONDS) + " '" + WINE_PATH +
                               "' '" + MORVELIN_EXE_PATH + "' '" + argument + "'; echo $? >'" + status_file + "'; exec sleep 600";
    return {"/bin/bash", "-c", script};
  }

  static std::vector<std::string> environment(const WineMachine& machine) {
    std::vector<std::string> environment = machine.environment();
    // Without it wine's console shows "±" as "?".
    environment.push_back("LANG=C.UTF-8");
    return environment;
  }

  static std::string unused_path(const std::string& stem) {
    const std::string path = temporary_path(stem);
    unlink(path.c_str());
    return path;
  }

  std::string status_file_;
  TmuxSession session_;
  pid_t program_ = -1;
};

// Where the program starts: at the top of an empty window, and on the last
// row of a full one, where its output scrolls the row the line began on.
struct Start {
  const char* name;
  int lines_before;
};

void PrintTo(const Start& start, std::ostream* stream) { *stream << start.name; }

class WineProgressLine : public testing::TestWithParam<Start> {};

TEST_P(WineProgressLine, ShowsThePathClippedToTheWindowAndIsBlankedForTheReport) {
  REQUIRE_CONSOLE_TEST();
  const int lines_before = GetParam().lines_before;
  TemporaryTree tree(true);
  build_slow_tree(tree);
  const std::string description = sim_drive_line(tree.root(), 'M') + sim_entries(tree.root(), 'M');
  const WineMachine machine({{'M', tree.root()}});
  ASSERT_READY(machine);
  ConsoleRun run(machine, tree.root(), lines_before);
  ASSERT_TRUE(run.session().started()) << run.session().failure();

  // Cut to the window's width less one column, so that the terminal never
  // wraps it onto the row below.
  const std::string clipped = ("M:\\" + TOP).substr(0, COLUMNS - 1);
  std::string seen;
  ASSERT_TRUE(run.hold_when([&](const std::string& row) { return row == clipped; }, &seen))
      << "the walk was not seen painting\n" << seen;
  const std::string before = lines_up_to(lines_before) + BANNER + "\n" + GATHERING + "\n";
  std::vector<std::string> expected = rendered(before);
  expected.back() = clipped;
  expect_screen(run.session(), expected);

  ASSERT_TRUE(run.resume());
  EXPECT_EQ(run.wait_for_status(), 0);
  // The report goes on from the row after the announcement, blanked: all
  // as the simulated machine's output shows on a terminal, and a line feed
  // after the report's last line, where DOS's prompt takes a row of its
  // own.
  const SimRun sim = run_morvelin_sim(description + "redirected 1\n", {"M:"});
  ASSERT_EQ(sim.status, 0) << sim.standard_error;
  expect_screen(run.session(),
                rendered(lines_up_to(lines_before) + utf8_plus_minus(sim.standard_error + sim.standard_output + "\n")));
}

// A folder's walk shows its paths under the folder, as the announcement
// names it, and is blanked for the report as a drive's is.
TEST(WineProgressLine, NamesTheFolderThatTheArgumentNamed) {
  REQUIRE_CONSOLE_TEST();
  TemporaryTree tree(true);
  tree.directory("walked");
  build_slow_tree(tree, "walked/" + TOP);
  const WineMachine machine({{'M', tree.root()}});
  ASSERT_READY(machine);
  ConsoleRun run(machine, tree.root(), 0, COLUMNS, ROWS, "M:\\walked");
  ASSERT_TRUE(run.session().started()) << run.session().failure();
  const std::string gathering = "Gathering file and directory information for M:\\walked ...";
  const std::string clipped = ("M:\\walked\\" + TOP).substr(0, COLUMNS - 1);
  std::string seen;
  ASSERT_TRUE(run.hold_when_screen(
      [&](const std::vector<std::string>& screen) {
        const size_t row = row_of(screen, gathering);
        return row + 1 < screen.size() && screen[row + 1] == clipped;
      },
      [&](const std::vector<std::string>& screen) {
        const size_t row = row_of(screen, gathering);
        return row + 2 < screen.size() && screen[row + 2].rfind("Disk space used", 0) == 0;
      },
      &seen))
      << "the walk was not seen painting the folder's paths\n" << seen;
  ASSERT_TRUE(run.resume());
  EXPECT_EQ(run.wait_for_status(), 0);
  const std::vector<std::string> screen = screen_once(run.session(), [&](const std::vector<std::string>& shown) {
    return std::any_of(shown.begin(), shown.end(), [](const std::string& row) { return row.rfind("  64K", 0) == 0; });
  });
  const size_t row = row_of(screen, gathering);
  ASSERT_LT(row + 2, screen.size()) << joined(screen);
  EXPECT_EQ(screen[row + 1], "") << joined(screen);
  EXPECT_EQ(screen[row + 2].rfind("Disk space used", 0), 0u) << joined(screen);
}

INSTANTIATE_TEST_SUITE_P(Console, WineProgressLine,
                         testing::Values(Start{"AtTheTop", 0}, Start{"OnTheLastRow", ROWS + 10}),
                         [](const testing::TestParamInfo<Start>& info) { return std::string(info.param.name); });

// A wide character takes two columns of the terminal: a line reckoned at
// one a character runs on to the row below, and the row stays after the
// report; on the window's last row it scrolls the screen, and the report
// then stands a row off from where the console means it. Every path starts
// with a folder of wide characters, wider than the pane; after "M:\\" (3
// columns) they fill the line's 39 columns exactly, and after "M:\\x" (4)
// one would end past them and is left off.
struct WideTop {
  const char* name;
  std::string top;
  std::string clipped;
  int lines_before;  // as for WineProgressLine
};

void PrintTo(const WideTop& wide, std::ostream* stream) { *stream << wide.name; }

// Tall enough to show the whole run, a row left behind included.
const int NARROW_COLUMNS = 40;
const int TALL_ROWS = 60;
// Chinese, Japanese, Hangul and full-width Latin: wide, every one.
const std::string WIDE_NAME =
    "\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB9"   // 中文文件夹
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x95\xE3\x82\xA9"   // 日本語フォ
    "\xEB\x8D\xB0\xEC\x9D\xB4\xED\x84\xB0\xED\x8F\xB4\xEB\x8D\x94"   // 데이터폴더
    "\xEF\xBC\xA6\xEF\xBC\xB5\xEF\xBC\xAC\xEF\xBC\xAC\xEF\xBC\xA1"   // ＦＵＬＬＡ
    "\xE6\xBC\xA2\xE5\xAD\x97\xE5\x90\x8D\xE5\x89\x8D\xE9\x95\xB7";  // 漢字名前長

// The first `count` characters of UTF-8 text.
std::string first_characters(const std::string& text, size_t count) {
  size_t at = 0;
  for (size_t taken = 0; at < text.size() && taken < count; ++taken) {
    ++at;
    while (at < text.size() && ((unsigned char)text[at] & 0xC0) == 0x80) ++at;
  }
  return text.substr(0, at);
}

class WineWideNames : public testing::TestWithParam<WideTop> {};

TEST_P(WineWideNames, StayOnTheLineRowAndLeaveNoRowBehind) {
  REQUIRE_CONSOLE_TEST();
  const WideTop& wide = GetParam();
  TemporaryTree tree(true);
  build_slow_tree(tree, wide.top);
  const std::string description = sim_drive_line(tree.root(), 'M') + sim_entries(tree.root(), 'M');
  const WineMachine machine({{'M', tree.root()}});
  ASSERT_READY(machine);
  ConsoleRun run(machine, tree.root(), wide.lines_before, NARROW_COLUMNS, TALL_ROWS);
  ASSERT_TRUE(run.session().started()) << run.session().failure();

  const std::string before = lines_up_to(wide.lines_before) + BANNER + "\n" + GATHERING + "\n";
  std::vector<std::string> expected = rendered(before, NARROW_COLUMNS);
  std::string seen;
  // Held once a row shows the line's first wide character, wherever the
  // line shows it and whatever it shows after it.
  const std::string line_start = first_characters(wide.clipped, 4);
  const auto any_row = [](const std::vector<std::string>& screen, const std::function<bool(const std::string&)>& is) {
    return std::any_of(screen.begin(), screen.end(), is);
  };
  ASSERT_TRUE(run.hold_when_screen(
      [&](const std::vector<std::string>& screen) {
        return any_row(screen, [&](const std::string& row) { return row.rfind(line_start, 0) == 0; });
      },
      [&](const std::vector<std::string>& screen) {
        return any_row(screen, [](const std::string& row) { return row.rfind("Disk space used", 0) == 0; });
      },
      &seen))
      << "the walk was not seen painting\n" << seen;
  expected.back() = wide.clipped;
  expect_screen(run.session(), expected, TALL_ROWS);

  ASSERT_TRUE(run.resume());
  EXPECT_EQ(run.wait_for_status(), 0);
  const SimRun sim = run_morvelin_sim(description + "redirected 1\n", {"M:"});
  ASSERT_EQ(sim.status, 0) << sim.standard_error;
  expect_screen(run.session(), rendered(lines_up_to(wide.lines_before) +
                                            utf8_plus_minus(sim.standard_error + sim.standard_output + "\n"),
                                        NARROW_COLUMNS),
                TALL_ROWS);
}

INSTANTIATE_TEST_SUITE_P(
    Console, WineWideNames,
    testing::Values(WideTop{"FillingTheLine", WIDE_NAME, "M:\\" + first_characters(WIDE_NAME, 18), 0},
                    WideTop{"OneLeftOffAtTheEdge", "x" + WIDE_NAME, "M:\\x" + first_characters(WIDE_NAME, 17), 0},
                    WideTop{"FillingTheLastRow", WIDE_NAME, "M:\\" + first_characters(WIDE_NAME, 18), TALL_ROWS + 10}),
    [](const testing::TestParamInfo<WideTop>& info) { return std::string(info.param.name); });

// wine's console keeps a wide character in one cell, and moves the
// terminal's cursor by its own count of cells: the cursor must still stand
// where the line's model has it, after the folder's path or after the
// file's name, not a column further for each wide character after it.
TEST(WineConsole, CursorStandsAfterWideNames) {
  REQUIRE_CONSOLE_TEST();
  TemporaryTree tree(true);
  for (int folder = 0; folder < 50; ++folder) {
    const std::string upper = WIDE_NAME.substr(0, 6) + std::to_string(folder);  // 中文
    tree.directory(upper);
    for (int sub = 0; sub < 25; ++sub) {
      const std::string lower = upper + "/" + WIDE_NAME.substr(15, 6) + std::to_string(sub);  // 日本
      tree.directory(lower);
      for (int file = 0; file < 40; ++file) tree.file(lower + "/" + WIDE_NAME.substr(30, 3) + std::to_string(file), 1);
    }
  }
  const WineMachine machine({{'M', tree.root()}});
  ASSERT_READY(machine);
  ConsoleRun run(machine, tree.root());
  ASSERT_TRUE(run.session().started()) << run.session().failure();

  // A file's name after its folder's path.
  const std::regex painted("M:\\\\" + WIDE_NAME.substr(0, 6) + "[0-9]+\\\\" + WIDE_NAME.substr(15, 6) +
                           "[0-9]+\\\\" + WIDE_NAME.substr(30, 3) + "[0-9]+");
  // Its characters of three bytes in UTF-8 are the wide ones, the rest ASCII.
  const auto columns_of = [](const std::string& row) {
    int columns = 0;
    for (unsigned char byte : row) columns += (byte & 0xC0) == 0x80 ? 0 : byte >= 0xE0 ? 2 : 1;
    return columns;
  };
  // Held within a paint (between its move to the row's start and its text,
  // or between its two writes), the cursor stands elsewhere; and wine's
  // console, a process of its own, may still be sending the screen what the
  // program wrote. The screen is read once it has settled, and the walk goes
  // on a little and is held again until a paint is seen whole.
  std::string seen;
  std::string row;
  int cursor = 0;
  const auto seen_whole = [&] {
    return std::regex_match(row, painted) &&
           (cursor == columns_of(row.substr(0, row.rfind('\\') + 1)) || cursor == columns_of(row));
  };
  for (int hold = 0; hold < 20 && !seen_whole(); ++hold) {
    if (hold > 0) {
      ASSERT_TRUE(run.resume());
      std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(run.hold_when([&](const std::string& shown) { return std::regex_match(shown, painted); }, &seen))
        << "the walk was not seen painting\n" << seen;
    std::string before;
    int cursor_before = -1;
    for (int look = 0; look < 40; ++look) {
      const std::vector<std::string> screen = run.session().screen();
      row = screen[row_of(screen, GATHERING) + 1];
      cursor = run.session().cursor_column();
      if (row == before && cursor == cursor_before) break;
      before = row;
      cursor_before = cursor;
      std::this_thread::sleep_for(50ms);
    }
  }
  ASSERT_TRUE(std::regex_match(row, painted)) << row;
  const int after_path = columns_of(row.substr(0, row.rfind('\\') + 1));
  EXPECT_TRUE(cursor == after_path || cursor == columns_of(row))
      << row << ": the cursor in column " << cursor << ", not " << after_path << " or " << columns_of(row);
  ASSERT_TRUE(run.resume());
  EXPECT_EQ(run.wait_for_status(), 0);
}

TEST(WineConsole, CtrlCInTheWalkBlanksTheLineAndEndsWithNoReport) {
  REQUIRE_CONSOLE_TEST();
  TemporaryTree tree(true);
  build_slow_tree(tree);
  const WineMachine machine({{'M', tree.root()}});
  ASSERT_READY(machine);
  ConsoleRun run(machine, tree.root());
  ASSERT_TRUE(run.session().started()) << run.session().failure();

  std::string seen;
  const std::string clipped = ("M:\\" + TOP).substr(0, COLUMNS - 1);
  ASSERT_TRUE(run.hold_when([&](const std::string& row) { return row == clipped; }, &seen))
      << "the walk was not seen painting\n" << seen;
  // The terminal's SIGINT waits while the program is held, and reaches it,
  // mid-walk, when it goes on.
  ASSERT_TRUE(run.session().send_keys("C-c"));
  ASSERT_TRUE(run.interrupt_pending());
  ASSERT_TRUE(run.resume());
  EXPECT_EQ(run.wait_for_status(), INTERRUPTED_STATUS);
  // The line blanked, and nothing after it: no report.
  expect_screen(run.session(),
                rendered(BANNER + "\n" + GATHERING + "\n"));
}

// Names are data: a control character in a name shows as "?", so that no
// name can move the cursor, blank the line or steer the terminal. Every
// file here holds tab, escape, carriage return, backspace, bell and line
// feed, so whichever the walk is at when it is held, the line shows one.
TEST(WineConsole, ControlCharactersInNamesShowAsQuestionMarks) {
  REQUIRE_CONSOLE_TEST();
  TemporaryTree tree(true);
  const std::string name = "x\ty\x1bz\rw\bv\au\nt";
  for (int folder = 0; folder < 50; ++folder) {
    const std::string upper = "folder" + std::to_string(folder);
    tree.directory(upper);
    for (int sub = 0; sub < 25; ++sub) {
      const std::string lower = upper + "/sub" + std::to_string(sub);
      tree.directory(lower);
      for (int file = 0; file < 40; ++file) tree.file(lower + "/" + name + std::to_string(file), 1);
    }
  }
  const WineMachine machine({{'M', tree.root()}});
  ASSERT_READY(machine);
  ConsoleRun run(machine, tree.root());
  ASSERT_TRUE(run.session().started()) << run.session().failure();

  // The folder's path, and the file's name after it.
  const std::regex painted(R"(M:\\folder[0-9]+\\sub[0-9]+\\x\?y\?z\?w\?v\?u\?t[0-9]+)");
  const auto shows_a_name = [&](const std::vector<std::string>& shown) {
    const size_t gathering = row_of(shown, GATHERING);
    return gathering + 1 < shown.size() && std::regex_match(shown[gathering + 1], painted);
  };
  // Under load wine's console has been seen to leave a held row a cell
  // short, which its next paint mends: the walk goes on a little and is
  // held again.
  std::string seen;
  std::vector<std::string> screen;
  for (int hold = 0; hold < 10 && !shows_a_name(screen); ++hold) {
    if (hold > 0) {
      ASSERT_TRUE(run.resume());
      std::this_thread::sleep_for(20ms);
    }
    // More than a folder's path, which ends in the separator: a name.
    ASSERT_TRUE(run.hold_when([](const std::string& row) { return !row.empty() && row.back() != '\\'; }, &seen))
        << "the walk was not seen painting\n" << seen;
    screen = screen_once(run.session(), shows_a_name);
  }
  const size_t gathering = row_of(screen, GATHERING);
  ASSERT_LT(gathering + 2, screen.size()) << joined(screen);
  EXPECT_TRUE(std::regex_match(screen[gathering + 1], painted)) << joined(screen);
  for (size_t row = gathering + 2; row < screen.size(); ++row) EXPECT_EQ(screen[row], "") << joined(screen);
  ASSERT_TRUE(run.resume());
  EXPECT_EQ(run.wait_for_status(), 0);
}

}  // namespace
