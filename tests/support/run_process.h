// Runs a program as a child process and captures what it writes.
#ifndef MORVELIN_TESTS_SUPPORT_RUN_PROCESS_H
#define MORVELIN_TESTS_SUPPORT_RUN_PROCESS_H

#include <string>
#include <vector>

struct ProcessOptions {
  std::vector<std::string> arguments;    // the program first
  std::vector<std::string> environment;  // NAME=VALUE added or replaced; NAME alone removes it
  std::string directory;                 // the child's working directory, when not empty
  std::string input_file;                // standard input from this file (else /dev/null)
  bool output_to_pipe = false;           // standard output into a pipe (else a file)
  bool pseudo_terminal = false;          // standard input, output and error on one terminal
  bool unprivileged = false;             // as nobody when the tests run as root
};

struct ProcessResult {
  std::string standard_output;
  std::string standard_error;
  std::string terminal;  // all that the pseudo-terminal received
  int status = -1;       // exit status, or -1 when the child did not exit
};

ProcessResult run_process(const ProcessOptions& options);

// A fresh file path under the temporary directory.
std::string temporary_path(const std::string& stem);

std::string read_file(const std::string& path);

#endif
