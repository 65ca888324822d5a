// The progress line's painting: how often, what a waiting change gets, and
// the end of the run.

#include "platform/hosted/progress_line.h"
#include "platform/linux/progress_line_surface.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/console.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the painting has sent the pipe by now.
std::string sent(int pipe_end) {
  std::string text;
  char buffer[4096];
  for (ssize_t count; (count = read(pipe_end, buffer, sizeof buffer)) > 0;) text.append(buffer, (size_t)count);
  return text;
}

size_t paints_in(const std::string& text) {
  size_t paints = 0;
  for (size_t at = text.find("\x1b[K"); at != std::string::npos; at = text.find("\x1b[K", at + 1)) ++paints;
  return paints;
}

// The row of the last paint in `text` ("\r", the row, "\x1b[K").
std::string last_row(const std::string& text) {
  const size_t end = text.rfind("\x1b[K");
  if (end == std::string::npos) return "(no paint)";
  const size_t start = text.rfind('\r', end);
  return start == std::string::npos ? "(no start)" : text.substr(start + 1, end - start - 1);
}

struct Pipe {
  int ends[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe2(ends, O_NONBLOCK), 0); }
  ~Pipe() {
    progress_line_attach_terminal(-1, false);
    close(ends[0]);
    close(ends[1]);
  }
};

// A walk that changes the line all the time paints it about 20 times a
// second at most, however many names it writes.
TEST(ProgressLinePainting, AtMostTwentyTimesASecond) {
  Pipe terminal;
  progress_line_attach_terminal(terminal.ends[1], false);
  const auto start = Clock::now();
  unsigned long writes = 0;
  while (Clock::now() - start < std::chrono::milliseconds(300)) {
    console_write_from_line_start(("C:/dir" + std::to_string(writes++) + "/").c_str());
    console_clear_to_end_of_line();
  }
  const long elapsed_ms = (long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  const size_t paints = paints_in(sent(terminal.ends[0]));
  EXPECT_GE(paints, 1u);
  // The coarse clock may find an interval of 50 ms over a jiffy early: 40
  // ms where a jiffy is 10.
  EXPECT_LE(paints, (size_t)(elapsed_ms / 40 + 2)) << writes << " writes in " << elapsed_ms << " ms";
}

// A change made just after a paint, which the walk leaves for being too
// soon, shows all the same, though nothing else is written.
TEST(ProgressLinePainting, AChangeThatWaitsIsPaintedWithoutAnotherCall) {
  Pipe terminal;
  progress_line_attach_terminal(terminal.ends[1], false);
  console_write_from_line_start("C:/painted/");
  console_clear_to_end_of_line();
  progress_line_flush();
  console_write_from_line_start("C:/waiting/");
  console_clear_to_end_of_line();
  std::string text;
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (text.find("C:/waiting/") == std::string::npos && Clock::now() < until) {
    struct pollfd ready = {terminal.ends[0], POLLIN, 0};
    poll(&ready, 1, 20);
    text += sent(terminal.ends[0]);
  }
  EXPECT_NE(text.find("C:/waiting/"), std::string::npos) << text;
}

// A terminal that is not read for a while (a paused one, a remote one)
// keeps a paint waiting in write(): the walk goes on changing the line all
// the same and ends, and once the terminal is read again the line shows
// the walk's last row.
TEST(ProgressLinePainting, ASlowTerminalKeepsTheWalkWaitingForNothing) {
  Pipe terminal;
  // Full, and written to as a terminal is, waiting for room.
  const std::string filler(4096, '.');
  while (write(terminal.ends[1], filler.data(), filler.size()) > 0) {
  }
  ASSERT_EQ(fcntl(terminal.ends[1], F_SETFL, fcntl(terminal.ends[1], F_GETFL) & ~O_NONBLOCK), 0);
  progress_line_attach_terminal(terminal.ends[1], false);
  std::atomic<bool> walk_ended{false};
  std::thread walk([&walk_ended] {
    const auto start = Clock::now();
    for (unsigned long names = 0; Clock::now() - start < std::chrono::milliseconds(300); ++names) {
      console_write_from_line_start(("C:/dir" + std::to_string(names) + "/").c_str());
      console_clear_to_end_of_line();
    }
    console_write_from_line_start("C:/last/");
    console_clear_to_end_of_line();
    walk_ended = true;
  });
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (!walk_ended && Clock::now() < until) usleep(10 * 1000);
  const bool ended_before_the_terminal_was_read = walk_ended;
  // Read again: the paint that waited ends (and a walk that waited for it).
  std::string text = sent(terminal.ends[0]);
  walk.join();
  progress_line_flush();
  text += sent(terminal.ends[0]);
  EXPECT_TRUE(ended_before_the_terminal_was_read) << "the walk waited for the terminal";
  ASSERT_GT(text.size(), 0u);
  EXPECT_GE(paints_in(text.substr(text.find_first_not_of('.'))), 2u) << "the paint that waited, and the last";
  EXPECT_EQ(last_row(text), "C:/last/");
}

// In a process of its own: what is left blanked, and nothing painted after.
int paints_nothing_after_the_end() {
  int ends[2];
  if (pipe2(ends, O_NONBLOCK) != 0) return 2;
  progress_line_attach_terminal(ends[1], false);
  progress_line_erase_at_once();
  if (!sent(ends[0]).empty()) return 3;  // nothing was painted: nothing to blank
  console_write_from_line_start("C:/before/");
  progress_line_flush();
  if (sent(ends[0]).find("C:/before/") == std::string::npos) return 4;
  progress_line_detach();
  if (sent(ends[0]) != "\r\x1b[K") return 5;
  console_write_from_line_start("C:/after/");
  progress_line_flush();
  progress_line_erase_at_once();
  usleep(200 * 1000);  // past the interval, for the painter too
  return sent(ends[0]).empty() ? 0 : 6;
}

TEST(ProgressLinePainting, DetachBlanksTheLineAndPaintsNothingAfter) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(paints_nothing_after_the_end()), testing::ExitedWithCode(0), "");
}

}  // namespace
