// MORVELIN.EXE in a console: wine's console on a tmux pane, 100 columns by
// 30 rows. A walk is caught while it runs by watching the pane, and held
// there with SIGSTOP, so that what the progress line shows mid-walk, and
// a Ctrl-C in the middle of the walk, do not depend on timing.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "../../linux/temporary_tree.h"
#include "../../sim/sim_process.h"
#include "../../support/report_text.h"
#include "../../support/requirement.h"
#include "../../support/run_process.h"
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

// Some 50,000 entries: wine walks them in about a second, long enough to be
// seen at it.
void build_slow_tree(TemporaryTree& tree) {
  tree.directory(TOP);
  for (int folder = 0; folder < 50; ++folder) {
    const std::string upper = TOP + "/folder" + std::to_string(folder);
    tree.directory(upper);
    for (int sub = 0; sub < 25; ++sub) {
      const std::string lower = upper + "/sub" + std::to_string(sub);
      tree.directory(lower);
      for (int file = 0; file < 40; ++file) tree.file(lower + "/file" + std::to_string(file) + ".dat", (uint64_t)(file * 131));
    }
  }
}

// The rows a terminal shows for `text`: a new row at each line feed, back to
// the row's start at a carriage return, tabs to the next multiple of 8.
std::vector<std::string> rendered(const std::string& text) {
  std::vector<std::string> rows(1);
  size_t column = 0;
  for (char character : text) {
    if (character == '\n') {
      rows.emplace_back();
      column = 0;
    } else if (character == '\r') {
      column = 0;
    } else if (character == '\t') {
      column = (column / 8 + 1) * 8;
    } else {
      std::string& row = rows.back();
      if (row.size() < column) row.resize(column, ' ');
      if (column < row.size()) row[column] = character;
      else row += character;
      ++column;
    }
  }
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  return rows;
}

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
std::vector<std::string> screen_of(const std::vector<std::string>& expected) {
  std::vector<std::string> wanted(expected.size() > (size_t)ROWS ? expected.end() - ROWS : expected.begin(),
                                  expected.end());
  wanted.resize(ROWS);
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

void expect_screen(const TmuxSession& session, const std::vector<std::string>& expected) {
  const std::vector<std::string> wanted = screen_of(expected);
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
  ConsoleRun(const WineMachine& machine, const std::string& tree, int lines_before = 0)
      : status_file_(unused_path("status")),
        session_(command(tree, status_file_, lines_before), environment(machine), COLUMNS, ROWS) {}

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
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
      const std::vector<std::string> screen = session_.screen();
      const size_t gathering = row_of(screen, GATHERING);
      *seen = joined(screen);
      if (gathering + 2 < screen.size() && screen[gathering + 2].rfind("Disk space used", 0) == 0) return false;
      if (gathering + 1 < screen.size() && painted(screen[gathering + 1])) {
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
  static std::vector<std::string> command(const std::string& tree, const std::string& status_file, int lines_before) {
    // The terminal would echo a Ctrl-C as "^C" where the cursor stands,
    // over what the program shows: not echoed, the pane shows the program
    // alone. The shell outlives the Ctrl-C to write the status, and keeps
    // the pane open after it.
    const std::string script = "stty -echoctl; trap : INT; cd '" + tree + "' || exit 1; " +
                               (lines_before > 0 ? "seq 1 " + std::to_string(lines_before) + "; " : "") +
                               "timeout --foreground -k 5 " + std::to_string(WINE_RUN_SECONDS) + " '" + WINE_PATH +
                               "' '" + MORVELIN_EXE_PATH + "' M:; echo $? >'" + status_file + "'; exec sleep 600";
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
  // as the simulated machine's output shows on a terminal.
  const SimRun sim = run_morvelin_sim(description + "redirected 1\n", {"M:"});
  ASSERT_EQ(sim.status, 0) << sim.standard_error;
  expect_screen(run.session(),
                rendered(lines_up_to(lines_before) + utf8_plus_minus(sim.standard_error + sim.standard_output)));
}

INSTANTIATE_TEST_SUITE_P(Console, WineProgressLine,
                         testing::Values(Start{"AtTheTop", 0}, Start{"OnTheLastRow", ROWS + 10}),
                         [](const testing::TestParamInfo<Start>& info) { return std::string(info.param.name); });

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

  std::string seen;
  // More than a folder's path, which ends in the separator: a name.
  ASSERT_TRUE(run.hold_when([](const std::string& row) { return !row.empty() && row.back() != '\\'; }, &seen))
      << "the walk was not seen painting\n" << seen;
  // The folder's path, and the file's name after it.
  const std::regex painted(R"(M:\\folder[0-9]+\\sub[0-9]+\\x\?y\?z\?w\?v\?u\?t[0-9]+)");
  const std::vector<std::string> screen = screen_once(run.session(), [&](const std::vector<std::string>& shown) {
    const size_t gathering = row_of(shown, GATHERING);
    return gathering + 1 < shown.size() && std::regex_match(shown[gathering + 1], painted);
  });
  const size_t gathering = row_of(screen, GATHERING);
  ASSERT_LT(gathering + 2, screen.size()) << joined(screen);
  EXPECT_TRUE(std::regex_match(screen[gathering + 1], painted)) << joined(screen);
  for (size_t row = gathering + 2; row < screen.size(); ++row) EXPECT_EQ(screen[row], "") << joined(screen);
  ASSERT_TRUE(run.resume());
  EXPECT_EQ(run.wait_for_status(), 0);
}

}  // namespace
