// Runs a program as a child process and captures what it writes.
#ifndef MORVELIN_TESTS_SUPPORT_RUN_PROCESS_H
#define MORVELIN_TESTS_SUPPORT_RUN_PROCESS_H

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct ProcessOptions {
  std::vector<std::string> arguments;    // the program first
  std::vector<std::string> environment;  // NAME=VALUE added or replaced; NAME alone removes it
  std::string directory;                 // the child's working directory, when not empty
  std::string input_file;                // standard input from this file (else /dev/null)
  bool output_to_pipe = false;           // standard output into a pipe (else a file)
  bool pseudo_terminal = false;          // standard input, output and error on one terminal
  bool unprivileged = false;             // as nobody when the tests run as root
  // As this user and the group of the same number, with no other groups,
  // when not 0 and the tests run as root; it takes the place of nobody.
  uid_t user = 0;
  // Resource limits of the child, soft and hard alike, as ulimit sets them.
  std::vector<std::pair<int, rlim_t>> limits;
  std::vector<int> ignored_signals;  // ignored when the child starts, as nohup and background jobs do
  int processors = 0;                // the child may run on this many processors (0: all)
  // Past this many seconds (0: no limit) the child and what it started in
  // its process group are killed, so that a run that hangs fails its test
  // instead of the whole suite. No process stands between the test and the
  // child for it, as timeout(1) would: the child's signals, terminal and
  // process count stay its own.
  int time_limit_seconds = 0;
  // Runs while the child does, with its process ID and the terminal's end
  // (-1 without one); what it reads of the terminal it appends to `terminal`.
  std::function<void(pid_t child, int terminal, std::string* terminal_text)> while_running;
};

struct ProcessResult {
  std::string standard_output;
  std::string standard_error;
  std::string terminal;  // all that the pseudo-terminal received
  int status = -1;       // exit status, or -1 when the child did not exit
  bool timed_out = false;  // killed at the time limit
};

ProcessResult run_process(const ProcessOptions& options);

// The arguments that start a program this build made: in a cross build, the
// emulator that runs the target's programs here, then the program.
std::vector<std::string> built_program_command(const std::string& program);

// A fresh file path under the temporary directory.
std::string temporary_path(const std::string& stem);

// A fresh file under the temporary directory, removed when it goes out of
// scope, as it does when a test's assertion returns early.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& stem) : path_(temporary_path(stem)) {}
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string read_file(const std::string& path);

#endif
