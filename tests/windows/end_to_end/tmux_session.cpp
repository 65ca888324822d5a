/*
 * Runs a command in a detached tmux pane and lets a test read its screen and cursor and send it
 * keys. The constructor makes a scratch folder, starts a server on a socket in it and asks for the
 * pane's process id; later calls are separate tmux client runs on that same socket. A failed step
 * leaves its reason in failure_, so started() is to be asked first. Apart from the class,
 * find_descendant searches /proc for a process by its program path and its ancestry.
 */
#include "tmux_session.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "../../support/run_process.h"
#include "../../support/text_lines.h"

namespace fs = std::filesystem;

namespace {

pid_t parent_of(pid_t process) {
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string text;
  std::getline(stat, text);
  // The command's name, in parentheses, may hold blanks of its own.
  const size_t end = text.rfind(')');
  if (end == std::string::npos) return -1;
  char state = 0;
  int parent = -1;
  // After the parenthesis come the state and the parent's id: "42 (a b) S 7 ..." is scanned from "
  // S 7" and gives 7.
  if (sscanf(text.c_str() + end + 1, " %c %d", &state, &parent) != 2) return -1;
  return parent;
}

// Climbs from parent to parent. A process that has ended gives -1, which stops the loop; a process
// is not its own descendant.
bool descends_from(pid_t process, pid_t ancestor) {
  for (int depth = 0; depth < 64 && process > 1; ++depth) {
    process = parent_of(process);
    if (process == ancestor) return true;
  }
  return false;
}

std::string program_of(pid_t process) {
  const std::string command_line = read_file("/proc/" + std::to_string(process) + "/cmdline");
  return command_line.substr(0, command_line.find('\0'));
}

}  // namespace

pid_t find_descendant(pid_t ancestor, const std::string& suffix) {
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return -1;
  pid_t found = -1;
  while (const dirent* entry = readdir(processes)) {
    // Names that are no number, such as "self", give 0 and are skipped.
    const pid_t process = (pid_t)atoi(entry->d_name);
    if (process <= 0) continue;
    const std::string program = program_of(process);
    // The size test comes first, as the subtraction would wrap on a shorter path.
    if (program.size() >= suffix.size() && program.compare(program.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        descends_from(process, ancestor)) {
      found = process;
      break;
    }
  }
  closedir(processes);
  return found;
}

TmuxSession::TmuxSession(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                         int columns, int rows) {
  std::string pattern = "/tmp/morvelin-tmux-XXXXXX";
  if (mkdtemp(&pattern[0]) == nullptr) {
    failure_ = "no scratch folder";
    return;
  }
  folder_ = pattern;
  socket_ = folder_ + "/socket";
  // No configuration but tmux's own; the server takes the environment of
  // the client that starts it, and the pane the server's.
  ProcessOptions options;
  options.arguments = {TMUX_PATH, "-S", socket_, "-f", "/dev/null", "new-session", "-d",
                       "-x", std::to_string(columns), "-y", std::to_string(rows)};
  options.arguments.insert(options.arguments.end(), command.begin(), command.end());
  options.environment = environment;
  // A bare name removes the variable, so a TMUX inherited from the tests' own terminal does not
  // reach this client.
  options.environment.push_back("TMUX");
  const ProcessResult started = run_process(options);
  if (started.status != 0) {
    failure_ = "tmux new-session: status " + std::to_string(started.status) + " " + started.standard_error;
    return;
  }
  const std::vector<std::string> pane = tmux({"display-message", "-p", "#{pane_pid}"});
  if (!pane.empty()) pane_process_ = (pid_t)atoi(pane[0].c_str());
  if (pane_process_ <= 0) failure_ = "tmux names no pane process";
}

TmuxSession::~TmuxSession() {
  // The server goes before the folder, since it is reached through the socket inside.
  if (!socket_.empty()) tmux({"kill-server"});
  std::error_code ignored;
  if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

std::vector<std::string> TmuxSession::tmux(const std::vector<std::string>& arguments) const {
  ProcessOptions options;
  options.arguments = {TMUX_PATH, "-S", socket_};
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  options.environment = {"TMUX"};
  const ProcessResult result = run_process(options);
  // Failure looks the same as no output, so callers test for an empty list.
  return result.status == 0 ? lines_of(result.standard_output) : std::vector<std::string>{};
}

std::vector<std::string> TmuxSession::screen() const {
  std::vector<std::string> rows = tmux({"capture-pane", "-p"});
  // On a blank row the search gives npos, and npos + 1 wraps to 0: the whole row is erased.
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  return rows;
}

int TmuxSession::cursor_column() const {
  const std::vector<std::string> column = tmux({"display-message", "-p", "#{cursor_x}"});
  return column.empty() ? -1 : atoi(column[0].c_str());
}

bool TmuxSession::send_keys(const std::string& keys) const {
  ProcessOptions options;
  options.arguments = {TMUX_PATH, "-S", socket_, "send-keys", keys};
  options.environment = {"TMUX"};
  return run_process(options).status == 0;
}
