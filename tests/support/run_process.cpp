/*
 * Starts a child with the requested redirections, identity and limits, then collects its output
 * and exit status. Everything the child needs is prepared before the fork; the child sets itself
 * up and calls execve, while the parent drains the pipe or terminal, waits, and reads the
 * temporary files. A watchdog thread runs from the fork until the child has ended, so a hang in
 * any of the parent's blocking steps after the callback is cut short by killing the child's group.
 */
#include "run_process.h"

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

const uid_t NOBODY = 65534;

// Applies the changes in order to a copy of this process's environment, so the last one for a name
// wins: "A=1" then "A=2" leaves A=2, and a bare "A" after them removes it.
std::vector<std::string> child_environment(const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  for (char** variable = environ; *variable != nullptr; ++variable) result.push_back(*variable);
  for (const std::string& change : changes) {
    const std::string name = change.substr(0, change.find('='));
    // Runs backwards so that erasing an entry does not shift one still to be looked at. The "=" in
    // the comparison keeps "LC" from matching "LC_ALL=C".
    for (size_t i = result.size(); i-- > 0;) {
      if (result[i].compare(0, name.size() + 1, name + "=") == 0) result.erase(result.begin() + (long)i);
    }
    if (change.find('=') != std::string::npos) result.push_back(change);
  }
  return result;
}

// The result points into `texts`, which must outlive it unchanged; the closing null is the end
// mark execve looks for.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(&text[0]);
  result.push_back(nullptr);
  return result;
}

std::string drain(int descriptor) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;  // a terminal's master answers EIO once the child is gone
    text.append(buffer, (size_t)count);
  }
  return text;
}

// Kills the child's process group once the time limit has passed, unless
// told first that the child has ended.
class Watchdog {
 public:
  Watchdog(pid_t group, int seconds) {
    // A failed fork gives -1 and no limit gives 0; neither starts a thread, and stop() then has
    // nothing to join.
    if (group > 0 && seconds > 0) thread_ = std::thread([this, group, seconds] { watch(group, seconds); });
  }
  ~Watchdog() { stop(); }
  // Before the child is reaped, so that the group's number cannot be another's.
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ended_ = true;
    }
    ended_changed_.notify_one();
    if (thread_.joinable()) thread_.join();
  }
  // Read without the lock, so call it after stop(), whose join ends the thread that writes it.
  bool fired() const { return fired_; }

 private:
  void watch(pid_t group, int seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns false only when the time is up with ended_ still false; a stray wakeup goes back to
    // waiting.
    if (!ended_changed_.wait_for(lock, std::chrono::seconds(seconds), [this] { return ended_; })) {
      fired_ = true;
      kill(-group, SIGKILL);
    }
  }

  std::mutex mutex_;
  std::condition_variable ended_changed_;
  bool ended_ = false;
  bool fired_ = false;
  std::thread thread_;
};

}  // namespace

std::string temporary_path(const std::string& stem) {
  std::string path = "/tmp/morvelin-test-" + stem + "-XXXXXX";
  // Fills in the X's in place and creates the file, which reserves the name; run_process relies on
  // that when it opens its output files without O_CREAT.
  const int descriptor = mkstemp(&path[0]);
  if (descriptor >= 0) close(descriptor);
  return path;
}

TemporaryFile::~TemporaryFile() { unlink(path_.c_str()); }

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::vector<std::string> built_program_command(const std::string& program) {
#ifdef MORVELIN_TEST_EMULATOR
  std::vector<std::string> command = {MORVELIN_TEST_EMULATOR};
#else
  std::vector<std::string> command;
#endif
  command.push_back(program);
  return command;
}

ProcessResult run_process(const ProcessOptions& options) {
  const std::string output_path = temporary_path("stdout");
  const std::string error_path = temporary_path("stderr");
  std::vector<std::string> environment_texts = child_environment(options.environment);
  std::vector<std::string> argument_texts = options.arguments;
  std::vector<char*> environment = pointers(environment_texts);
  std::vector<char*> arguments = pointers(argument_texts);

  int output_pipe[2] = {-1, -1};
  if (options.output_to_pipe && pipe(output_pipe) != 0) return ProcessResult{};
  int master = -1;
  int slave = -1;
  if (options.pseudo_terminal) {
    struct winsize size = {24, 80, 0, 0};
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return ProcessResult{};
  }

  const pid_t child = fork();
  if (child == 0) {
    if (options.pseudo_terminal) {
      // TIOCSCTTY needs a session leader without a controlling terminal, so setsid comes first.
      setsid();  // a group of its own too
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, 0);
      dup2(slave, 1);
      dup2(slave, 2);
    } else {
      if (options.time_limit_seconds > 0) setpgid(0, 0);
      const int input = open(options.input_file.empty() ? "/dev/null" : options.input_file.c_str(), O_RDONLY);
      dup2(input, 0);
      if (options.output_to_pipe) dup2(output_pipe[1], 1);
      else dup2(open(output_path.c_str(), O_WRONLY | O_TRUNC), 1);
      // Opened before the change of user below: mkstemp made these files for their owner alone,
      // and an unprivileged child could not open them afterwards.
      dup2(open(error_path.c_str(), O_WRONLY | O_TRUNC), 2);
    }
    // Drops the originals of the descriptors just duplicated, both pipe ends among them, and what
    // the tests have open. Were the pipe's read end kept, the child would not notice its reader
    // closing.
    for (int descriptor = 3; descriptor < 256; ++descriptor) close(descriptor);
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
    // A named user goes before `unprivileged`: 1000 with both set gives 1000, `unprivileged` alone
    // 65534, and neither 0, which leaves the user as it is.
    const uid_t user = options.user != 0 ? options.user : options.unprivileged ? NOBODY : 0;
    if (user != 0 && geteuid() == 0) {
      // The groups go first, since after setuid the process no longer has the right to change
      // them.
      if (setgroups(0, nullptr) != 0 || setgid((gid_t)user) != 0 || setuid(user) != 0) _exit(126);
    }
    for (const auto& limit : options.limits) {
      const struct rlimit both = {limit.second, limit.second};
      if (setrlimit(limit.first, &both) != 0) _exit(126);
    }
    for (int signal_number : options.ignored_signals) signal(signal_number, SIG_IGN);
    if (options.processors > 0) {
      cpu_set_t processors;
      CPU_ZERO(&processors);
      for (int processor = 0; processor < options.processors; ++processor) CPU_SET(processor, &processors);
      if (sched_setaffinity(0, sizeof processors, &processors) != 0) _exit(126);
    }
    // execve searches no PATH, so the first argument must be a path. As in a shell, 127 means the
    // program could not be started, and 126 above that a step of the set-up failed; _exit leaves
    // the stdio buffers copied from the parent unflushed.
    execve(arguments[0], arguments.data(), environment.data());
    _exit(127);
  }

  // The child's copy alone keeps the terminal open, so that the terminal's
  // end reads as closed once the child has ended.
  if (options.pseudo_terminal) close(slave);
  // The parent sets the group too, lest the limit pass before the child has.
  if (child > 0 && options.time_limit_seconds > 0 && !options.pseudo_terminal) setpgid(child, child);
  // Started before anything that blocks: killing the group closes its ends of the pipe or
  // terminal, which lets drain return.
  Watchdog watchdog(child, options.time_limit_seconds);
  ProcessResult result;
  if (options.while_running && child > 0) {
    options.while_running(child, options.pseudo_terminal ? master : -1, &result.terminal);
  }
  if (options.output_to_pipe) {
    // The parent's own write end has to go first, or drain would wait for an end of file that
    // cannot come.
    close(output_pipe[1]);
    result.standard_output = drain(output_pipe[0]);
    close(output_pipe[0]);
  }
  if (options.pseudo_terminal) {
    result.terminal += drain(master);
    close(master);
  }
  siginfo_t ended = {};
  // WNOWAIT leaves the ended child unreaped, so its number stays taken until the watchdog has
  // stopped; waitpid below then reaps it.
  while (child > 0 && waitid(P_PID, (id_t)child, &ended, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  watchdog.stop();
  result.timed_out = watchdog.fired();
  int wait_status = 0;
  // A child ended by a signal, the watchdog's SIGKILL included, keeps the status -1.
  if (child > 0 && waitpid(child, &wait_status, 0) == child && WIFEXITED(wait_status)) {
    result.status = WEXITSTATUS(wait_status);
  }
  if (!options.output_to_pipe) result.standard_output = read_file(output_path);
  result.standard_error = read_file(error_path);
  unlink(output_path.c_str());
  unlink(error_path.c_str());
  return result;
}
