// The redirection probe in a child process whose standard input and output
// are arranged as a user's shell would arrange them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "driver/probes.h"

namespace {

// The probe's answer with standard input and output set up by `arrange`.
int probe_with(const std::function<void()>& arrange) {
  const pid_t child = fork();
  if (child == 0) {
    arrange();
    _exit(output_is_redirected());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Terminal {
  int master = -1;
  int slave = -1;
  Terminal() { openpty(&master, &slave, nullptr, nullptr, nullptr); }
  ~Terminal() {
    close(master);
    close(slave);
  }
};

TEST(OutputIsRedirected, OnlyOneOpenTerminalOnBothHandlesIsNotRedirected) {
  Terminal terminal;
  ASSERT_GE(terminal.slave, 0);
  const std::string file = "/tmp/morvelin-probe-file";
  close(open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));

  EXPECT_EQ(probe_with([&] {
              dup2(terminal.slave, 0);
              dup2(terminal.slave, 1);
            }),
            0)
      << "a terminal";
  EXPECT_EQ(probe_with([&] {
              dup2(terminal.slave, 0);
              dup2(open(file.c_str(), O_WRONLY), 1);
            }),
            1)
      << "output to a file";
  EXPECT_EQ(probe_with([&] {
              int ends[2];
              if (pipe(ends) != 0) _exit(99);
              dup2(terminal.slave, 0);
              dup2(ends[1], 1);
            }),
            1)
      << "output into a pipe";
  EXPECT_EQ(probe_with([&] {
              dup2(open(file.c_str(), O_RDONLY), 0);
              dup2(terminal.slave, 1);
            }),
            1)
      << "input from a file";
  EXPECT_EQ(probe_with([&] {
              dup2(terminal.slave, 0);
              close(1);
            }),
            1)
      << "output closed";
  unlink(file.c_str());
}

}  // namespace
