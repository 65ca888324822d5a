// What the program does to the machine: it opens nothing for writing and
// writes nowhere but to standard output, standard error and its terminal;
// interrupted, it leaves the terminal clean and reports nothing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <string>

#include "../support/requirement.h"
#include "../support/run_morvelin.h"
#include "../support/run_process.h"
#include "../support/temporary_tree.h"
#include "../support/text_lines.h"

namespace {

// File f gets 37 * f bytes: the first in each directory is empty, and with 50 files the last has
// 1,813.
void build_tree(TemporaryTree& tree, int directories, int files_each) {
  for (int d = 0; d < directories; ++d) {
    const std::string directory = "d" + std::to_string(d);
    tree.directory(directory);
    for (int f = 0; f < files_each; ++f) tree.file(directory + "/f" + std::to_string(f), (uint64_t)(f * 37));
  }
}

bool have_strace() { return access("/usr/bin/strace", X_OK) == 0; }

// The calls in an strace log that open a file for writing, or write to a
// descriptor other than 1 and 2.
std::string writing_calls(const std::string& log) {
  static const std::regex opening(R"((open|openat|creat)\(.*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC))");
  // The second group is the descriptor: `write(3,` is reported below, `writev(2,` is not.
  static const std::regex writing(R"(\b(write|pwrite64|writev)\((\d+),)");
  std::string found;
  for (const std::string& line : lines_of(log)) {
    std::smatch match;
    if (std::regex_search(line, opening)) found += line + "\n";
    if (std::regex_search(line, match, writing) && match[2] != "1" && match[2] != "2") found += line + "\n";
  }
  return found;
}

TEST(ReadOnly, OpensNothingForWritingAndWritesOnlyItsOutput) {
#ifdef MORVELIN_SANITIZED
  GTEST_SKIP() << "the sanitizers' runtime makes calls of its own; the ordinary build runs this test";
#endif
  REQUIRE_OR_SKIP(have_strace(), "needs strace");
  TemporaryTree tree;
  build_tree(tree, 20, 50);
  tree.symbolic_link("loop", ".").file("plain", 10);
  for (const bool on_terminal : {false, true}) {
    const std::string log = temporary_path("strace");
    ProcessOptions options;
    options.pseudo_terminal = on_terminal;
    options.environment = {"MORVELIN_DRIVES=C=" + tree.root()};
    const ProcessResult run = run_morvelin_under(
        {"/usr/bin/strace", "-f", "-qq", "-e", "trace=%file,write,pwrite64,writev", "-o", log}, {"C:"}, options);
    EXPECT_EQ(run.status, 0) << run.standard_error;
    const std::string calls = read_file(log);
    // An empty log would also yield no writing calls, so the check below means something only if
    // the trace recorded the program.
    EXPECT_NE(calls.find("openat"), std::string::npos) << "strace saw nothing of the program";
    EXPECT_EQ(writing_calls(calls), "") << (on_terminal ? "on a terminal" : "into a file");
    unlink(log.c_str());
  }
}

TEST(ReadOnly, InterruptedWalkLeavesTheTerminalCleanAndNoReport) {
#ifdef MORVELIN_THREAD_SANITIZED
  GTEST_SKIP() << "ThreadSanitizer holds a signal back until the thread it reached makes a call it watches, "
                  "after the report here; the ordinary build runs this test";
#endif
  TemporaryTree tree;
  // 100,000 files, so that the walk is still under way when the signal arrives shortly after the
  // first paint.
  build_tree(tree, 2000, 50);
  bool interrupted = false;
  ProcessOptions options;
  options.pseudo_terminal = true;
  options.while_running = [&](pid_t child, int master, std::string* screen) {
    char buffer[4096];
    for (;;) {
      struct pollfd ready = {master, POLLIN, 0};
      // Ten seconds without output end the loop, so a silent program cannot hold the test here.
      if (poll(&ready, 1, 10000) <= 0) break;
      const ssize_t count = read(master, buffer, sizeof buffer);
      // Once the program's side of the terminal is closed, read on the master fails with EIO on
      // Linux, so a negative count is the ordinary way out.
      if (count <= 0) break;
      // The search below covers all the output so far, since a read may end in the middle of the
      // escape sequence.
      screen->append(buffer, (size_t)count);
      // Interrupted as soon as the progress line shows.
      if (!interrupted && screen->find("\x1b[K") != std::string::npos) {
        // Sent once; the loop then goes on reading, so that what the program writes while it ends
        // is in `screen` too.
        kill(child, SIGINT);
        interrupted = true;
      }
    }
  };
  const ProcessResult run = run_morvelin_on(tree.root(), {"C:"}, options);
  const std::string& screen = run.terminal;
  ASSERT_TRUE(interrupted);
  // 130 is 128 + SIGINT, which is 2.
  EXPECT_EQ(run.status, 130) << "-1: it did not exit";
  EXPECT_EQ(screen.find("Disk space used"), std::string::npos) << "a report after the interruption";
  // With fewer than 4 characters the subtraction below would wrap round and substr would throw.
  ASSERT_GE(screen.size(), 4u);
  // A carriage return directly followed by the erase sequence leaves an empty row; a painted row
  // would stand between the two.
  EXPECT_EQ(screen.substr(screen.size() - 4), "\r\x1b[K") << "the progress line is left painted";
}

}  // namespace
