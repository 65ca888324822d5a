#include "wine_machine.h"

#include <ctype.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "../../support/run_morvelin.h"

namespace fs = std::filesystem;

namespace {

const std::string SHARED_PREFIX = MORVELIN_WINE_ROOT "/prefix";
const std::string SHARED_HOME = MORVELIN_WINE_ROOT "/home";
// The shared prefix as it stood before the tests, but for its C:\windows.
const std::string TEMPLATE = MORVELIN_WINE_ROOT "/template";

// The registry and the mark that tells wine the prefix is up to date (else
// the first run would update it, for seconds). Not the file that names the
// shared server's socket folder: the copy would reach the shared server.
const char* const PREFIX_FILES[] = {".update-timestamp", "system.reg", "user.reg", "userdef.reg"};

// The socket folder that a prefix's server made, which outlives it.
void remove_socket_folder(const std::string& prefix) {
  const std::string name = read_file(prefix + "/wineserver");
  if (name.rfind("wine-", 0) != 0 || name.size() <= 5 || name.find('/') != std::string::npos) return;
  std::error_code ignored;
  fs::remove_all("/tmp/" + name, ignored);
}

}  // namespace

ProcessResult run_linux_program_on(const std::string& root, char letter, const std::vector<std::string>& arguments) {
  ProcessOptions linux_run;
  linux_run.environment = {std::string("MORVELIN_DRIVES=") + letter + "=" + root};
  return run_morvelin(arguments, linux_run);
}

std::vector<std::string> bounded_command(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {"/usr/bin/timeout", "-k", "5", std::to_string(WINE_RUN_SECONDS)};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

WineMachine::WineMachine() : prefix_(SHARED_PREFIX), home_(SHARED_HOME) {
  if (!fs::exists(prefix_ + "/dosdevices/c:")) failure_ = "no shared wine prefix at " + prefix_ + " (its ctest fixture)";
}

WineMachine::WineMachine(const std::vector<std::pair<char, std::string>>& drives) {
  std::string pattern = "/tmp/morvelin-wine-XXXXXX";
  if (mkdtemp(&pattern[0]) == nullptr) {
    failure_ = "no scratch folder";
    return;
  }
  root_ = pattern;
  prefix_ = root_ + "/prefix";
  home_ = root_ + "/home";
  std::error_code error;
  fs::create_directories(prefix_ + "/dosdevices", error);
  fs::create_directories(prefix_ + "/drive_c", error);
  fs::create_directories(home_, error);
  for (const char* file : PREFIX_FILES) {
    if (!error) fs::copy_file(TEMPLATE + "/" + file, prefix_ + "/" + file, error);
  }
  if (error) {
    failure_ = "cannot copy the prefix's template " + TEMPLATE + ": " + error.message();
    return;
  }
  // C:\windows is nearly all of the prefix's 700 MB, and no test writes
  // there: it is shared. The rest of C: is the copy's own.
  for (const auto& entry : fs::directory_iterator(TEMPLATE + "/drive_c", error)) {
    const fs::path target = prefix_ + "/drive_c/" + entry.path().filename().string();
    fs::copy(entry.path(), target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) break;
  }
  if (!error) fs::create_directory_symlink(SHARED_PREFIX + "/drive_c/windows", prefix_ + "/drive_c/windows", error);
  if (!error) fs::create_directory_symlink("../drive_c", prefix_ + "/dosdevices/c:", error);
  if (!error) fs::create_directory_symlink("/", prefix_ + "/dosdevices/z:", error);
  for (const auto& drive : drives) {
    if (error) break;
    const std::string link = prefix_ + "/dosdevices/" + std::string(1, (char)tolower(drive.first)) + ":";
    fs::create_directory_symlink(drive.second, link, error);
  }
  if (error) {
    failure_ = "cannot lay out the prefix copy " + prefix_ + ": " + error.message();
    return;
  }
  if (!start_server() && failure_.empty()) failure_ = "cannot start a wine server on " + prefix_;
}

WineMachine::~WineMachine() {
  if (root_.empty()) return;
  stop_server();
  std::error_code ignored;
  // Links are removed, never followed: the shared C:\windows and the
  // drives' folders stay.
  fs::remove_all(root_, ignored);
}

std::vector<std::string> WineMachine::environment() const {
  // C.UTF-8 is on every host: in a locale the host lacks, wine reads the
  // host's file names as ASCII and cannot list a folder named otherwise.
  return {"WINEPREFIX=" + prefix_, "WINEDEBUG=-all", "HOME=" + home_, "DISPLAY", "WAYLAND_DISPLAY",
          "LC_ALL=C.UTF-8"};
}

bool WineMachine::start_server() {
  // The server and wine's helper processes start apart from every run of
  // the test: one that started them would have its standard output held
  // open by them. Persistent, the server outlives each run; should the test
  // die before it stops it, it ends a minute after its last program.
  ProcessOptions server;
  server.arguments = bounded_command({WINESERVER_PATH, "-p60"});
  server.environment = environment();
  const ProcessResult started = run_process(server);
  if (started.status != 0) {
    failure_ = "wineserver -p: status " + std::to_string(started.status) + " " + started.standard_error;
    return false;
  }
  const ProcessResult helpers = run_wine({"cmd", "/c", "exit"});
  if (helpers.status != 0) {
    failure_ = "wine cmd /c exit: status " + std::to_string(helpers.status) + " " + helpers.standard_error;
    return false;
  }
  return true;
}

void WineMachine::stop_server() {
  for (const char* option : {"-k", "-w"}) {
    ProcessOptions stop;
    stop.arguments = bounded_command({WINESERVER_PATH, option});
    stop.environment = environment();
    run_process(stop);
  }
  remove_socket_folder(prefix_);
}

ProcessResult WineMachine::run_wine(const std::vector<std::string>& arguments, ProcessOptions options) const {
  std::vector<std::string> command = {WINE_PATH};
  command.insert(command.end(), arguments.begin(), arguments.end());
  options.arguments = bounded_command(command);
  std::vector<std::string> environment = this->environment();
  environment.insert(environment.end(), options.environment.begin(), options.environment.end());
  options.environment = environment;
  return run_process(options);
}

ProcessResult WineMachine::run(const std::vector<std::string>& arguments, ProcessOptions options) const {
  std::vector<std::string> command = {MORVELIN_EXE_PATH};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return run_wine(command, options);
}

std::string WineMachine::program_windows_path() {
  std::string path = "Z:" + fs::absolute(MORVELIN_EXE_PATH).lexically_normal().string();
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}
