// A terminal for a test: a tmux server of the test's own, on a socket of its
// own, with one pane of a fixed size that runs a command.
#ifndef MORVELIN_TESTS_WINDOWS_END_TO_END_TMUX_SESSION_H
#define MORVELIN_TESTS_WINDOWS_END_TO_END_TMUX_SESSION_H

#include <sys/types.h>

#include <string>
#include <vector>

class TmuxSession {
 public:
  // Runs `command` (the program first) in a pane `columns` by `rows`, with
  // `environment` (NAME=VALUE, or NAME to remove it) added to the test's.
  TmuxSession(const std::vector<std::string>& command, const std::vector<std::string>& environment, int columns,
              int rows);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return pane_process_ > 0; }
  const std::string& failure() const { return failure_; }

  // The pane's rows as it shows them now, right-trimmed.
  std::vector<std::string> screen() const;
  // The column the terminal's cursor stands in, from 0; -1 if not told.
  int cursor_column() const;
  // Keys as tmux names them ("C-c").
  bool send_keys(const std::string& keys) const;
  // The process the pane runs.
  pid_t pane_process() const { return pane_process_; }

 private:
  std::vector<std::string> tmux(const std::vector<std::string>& arguments) const;

  std::string folder_;
  std::string socket_;
  pid_t pane_process_ = -1;
  std::string failure_;
};

// The first process below `ancestor` whose program path ends in `suffix`,
// or -1.
pid_t find_descendant(pid_t ancestor, const std::string& suffix);

#endif
