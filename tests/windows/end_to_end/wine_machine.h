// MORVELIN.EXE run under wine, on the prefix that the ctest run shares
// (made by wine_prefix.sh) or on a copy of it with a server of its own.
//
// A test that mounts a filesystem does so in its own mount namespace, which
// the shared server, started outside it, cannot see: wine's server opens
// the files its programs ask for. So a test with drives of its own copies
// the prefix, maps its letters in the copy and starts a server from within
// its namespace; its letters are its own and collide with no other test's.
#ifndef MORVELIN_TESTS_WINDOWS_END_TO_END_WINE_MACHINE_H
#define MORVELIN_TESTS_WINDOWS_END_TO_END_WINE_MACHINE_H

#include <string>
#include <utility>
#include <vector>

#include "../../support/run_process.h"

// A wine run never takes longer than this, so that nothing hangs CI.
const int WINE_RUN_SECONDS = 60;

class WineMachine {
 public:
  // The shared prefix, with the drives wine_prefix.sh maps.
  WineMachine();
  // A copy with drive letters of its own (and C: and Z:), each a letter and
  // the host folder it stands for, mapped before its server starts so that
  // the drive list shows them. The copy keeps the shared prefix's registry,
  // where B: is removable, E: a CD-ROM, F: a network drive and G: a RAM disk.
  explicit WineMachine(const std::vector<std::pair<char, std::string>>& drives);
  ~WineMachine();
  WineMachine(const WineMachine&) = delete;
  WineMachine& operator=(const WineMachine&) = delete;

  // Whether the server is up; else `failure` says what went wrong.
  bool ready() const { return failure_.empty(); }
  const std::string& failure() const { return failure_; }

  // MORVELIN.EXE with these arguments. The options' environment is added to
  // the machine's, which has LC_ALL=C.UTF-8 unless a test says otherwise.
  ProcessResult run(const std::vector<std::string>& arguments, ProcessOptions options = {}) const;
  // A program of wine's own (cmd, reg, ...), or any command line under wine.
  ProcessResult run_wine(const std::vector<std::string>& arguments, ProcessOptions options = {}) const;

  // What a wine run needs in its environment: the prefix, a HOME of its own,
  // no display, no debug output.
  std::vector<std::string> environment() const;
  const std::string& prefix() const { return prefix_; }
  // The host folder that is this machine's C:\.
  std::string drive_c() const { return prefix_ + "/drive_c"; }

  // MORVELIN.EXE as a Windows path (through Z:, wine's drive for /).
  static std::string program_windows_path();

 private:
  bool start_server();
  void stop_server();

  std::string root_;  // the copy's folder; empty for the shared prefix
  std::string prefix_;
  std::string home_;
  std::string failure_;
};

// A test's machine must be up before anything runs on it.
#define ASSERT_READY(machine) ASSERT_TRUE((machine).ready()) << (machine).failure()

// The Linux program's run with `arguments` on `root` as drive `letter`,
// which the Windows program's run on the same tree is held against.
ProcessResult run_linux_program_on(const std::string& root, char letter, const std::vector<std::string>& arguments);

// The command that runs `arguments` bounded by WINE_RUN_SECONDS.
std::vector<std::string> bounded_command(const std::vector<std::string>& arguments);

#endif
