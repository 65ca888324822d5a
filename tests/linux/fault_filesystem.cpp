/*
 * Runs the fault filesystem's server as a child process and ties its mount to the lifetime of one
 * object. The constructor writes the description, forks the server and waits until the mount table
 * shows the mount. From then on the two sides talk through files in a temporary work directory:
 * release and reached markers, a message log and a tally. stop() ends the server and the mount,
 * and has to come before the tally is read or the directory removed.
 */
#include "fault_filesystem.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "../support/run_process.h"
#include "../support/temporary_tree.h"

namespace {

const auto POLL = std::chrono::milliseconds(5);
const auto MOUNT_TIMEOUT = std::chrono::seconds(10);
const auto STOP_TIMEOUT = std::chrono::seconds(10);

std::string description_of(const std::string& work) { return work + "/description"; }
std::string release_marker(const std::string& work) { return work + "/release"; }
std::string reached_marker(const std::string& work) { return work + "/reached"; }
std::string messages_of(const std::string& work) { return work + "/messages"; }
std::string tally_of(const std::string& work) { return work + "/tally"; }

// The child is polled before the deadline is checked, so a timeout of 0 still makes one attempt.
// Success reaps the child, after which its process ID must not be signalled or waited for again. A
// child killed by a signal yields -1.
bool exited_within(pid_t child, std::chrono::milliseconds timeout, int* status) {
  const auto give_up = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int wait_status = 0;
    if (waitpid(child, &wait_status, WNOHANG) == child) {
      *status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
      return true;
    }
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(POLL);
  }
}

// Never recursive: whatever might still be mounted is left alone.
void remove_work(const std::string& work) {
  for (const std::string& file :
       {description_of(work), release_marker(work), reached_marker(work), messages_of(work), tally_of(work)}) {
    // Failures are ignored because a marker or the tally may never have been created.
    unlink(file.c_str());
  }
  rmdir((work + "/root").c_str());
  rmdir(work.c_str());
}

// Flushing before the result is taken makes a failed write, such as on a full disk, count as
// failure. Empty text still creates the file.
bool write_text(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  return static_cast<bool>(file.flush());
}

}  // namespace

bool FaultFilesystem::mounted_at(const std::string& path) {
  std::ifstream table("/proc/self/mountinfo");
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, mount_point;
    // The mount point is the fifth field and is compared as the table writes it, so the path must
    // be resolved and hold nothing the table escapes, such as a space.
    if (fields >> id >> parent >> device >> root >> mount_point && mount_point == path) return true;
  }
  return false;
}

bool FaultFilesystem::available() {
  return TemporaryTree::can_own_filesystem() && access("/dev/fuse", R_OK | W_OK) == 0;
}

FaultFilesystem::FaultFilesystem(const std::string& description) {
  // The mount must stay out of the machine's namespace; the server, a child,
  // mounts in this process's.
  if (!TemporaryTree::can_own_filesystem()) throw std::runtime_error("no mount namespace of our own for FUSE");
  // mkdtemp replaces the X's in place, so it needs a writable string.
  std::string pattern = "/tmp/morvelin-fault-XXXXXX";
  if (mkdtemp(&pattern[0]) == nullptr) throw std::runtime_error("cannot make a temporary directory");
  // As the mount table spells it; and open to an unprivileged walk.
  char* resolved = realpath(pattern.c_str(), nullptr);
  work_ = resolved != nullptr ? resolved : pattern;
  free(resolved);
  chmod(work_.c_str(), 0755);
  root_ = work_ + "/root";

  // Holds the first failure. Later steps run only while it is empty, and one block at the end
  // cleans up for them all.
  std::string failure;
  if (mkdir(root_.c_str(), 0755) != 0) failure = "cannot make the mount point " + root_;
  if (failure.empty() && !write_text(description_of(work_), description)) failure = "cannot write the description";

  const std::string program = MORVELIN_FAULT_FS_PATH;
  const std::string description_path = description_of(work_);
  const std::string release_path = release_marker(work_);
  const std::string reached_path = reached_marker(work_);
  const std::string messages_path = messages_of(work_);
  const std::string tally_path = tally_of(work_);
  // Taken before the fork, so the child can compare it with its parent.
  const pid_t parent = getpid();
  if (failure.empty()) server_ = fork();
  if (server_ == 0) {
    // Should the test die, the server unmounts and goes too, rather than
    // keep the namespace alive with a mount nobody will stop.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the test died before prctl took effect, no signal will come; a changed parent reveals
    // that.
    if (getppid() != parent) _exit(127);
    const int messages = open(messages_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(open("/dev/null", O_RDONLY), 0);
    dup2(messages, 1);
    dup2(messages, 2);
    // Keeps the server from holding open descriptors inherited from the test, such as a pipe whose
    // reader waits for its end.
    for (int descriptor = 3; descriptor < 256; ++descriptor) close(descriptor);
    execl(program.c_str(), program.c_str(), "--release", release_path.c_str(), "--reached", reached_path.c_str(),
          "--tally", tally_path.c_str(), description_path.c_str(), root_.c_str(), (char*)nullptr);
    // Reached only if the program could not be executed; the parent then reports status 127.
    _exit(127);
  }
  if (failure.empty() && server_ < 0) failure = "cannot start " + program;

  const auto give_up = std::chrono::steady_clock::now() + MOUNT_TIMEOUT;
  while (failure.empty() && !mounted()) {
    if (exited_within(server_, std::chrono::milliseconds(0), &status_)) {
      // The child has been reaped, so stop() must not signal that process ID.
      server_ = -1;
      failure = program + " exited with status " + std::to_string(status_);
    } else if (std::chrono::steady_clock::now() >= give_up) {
      failure = program + " did not mount " + root_ + " in time";
    } else {
      std::this_thread::sleep_for(POLL);
    }
  }
  // A constructor that throws gets no destructor call, so the cleanup is done here. The server's
  // messages are read before remove_work deletes them.
  if (!failure.empty()) {
    stop();
    const std::string said = read_file(messages_path);
    remove_work(work_);
    throw std::runtime_error(failure + (said.empty() ? "" : ": " + said));
  }
}

FaultFilesystem::~FaultFilesystem() {
  stop();
  remove_work(work_);
}

// The marker's existence is the signal, so its content is empty.
void FaultFilesystem::release() {
  if (!write_text(release_marker(work_), "")) throw std::runtime_error("cannot write " + release_marker(work_));
}

bool FaultFilesystem::wait_until_held(std::chrono::milliseconds timeout) const {
  const auto give_up = std::chrono::steady_clock::now() + timeout;
  while (access(reached_marker(work_).c_str(), F_OK) != 0) {
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(POLL);
  }
  return true;
}

FaultFilesystem::Requests FaultFilesystem::requests() {
  // Ends the filesystem, so ask for the counts only once the test is done with the mount.
  stop();
  Requests requests;
  std::istringstream tally(read_file(tally_of(work_)));
  std::string name;
  unsigned long long count = 0;
  while (tally >> name >> count) {
    if (name == "lookups") requests.lookups = count;
    if (name == "listings") requests.listings = count;
  }
  return requests;
}

// May be called repeatedly: once server_ is -1, later calls return the status kept from the first.
// A server that ignores SIGTERM for ten seconds is killed and counts as -1.
int FaultFilesystem::stop() {
  if (server_ > 0) {
    kill(server_, SIGTERM);
    if (!exited_within(server_, STOP_TIMEOUT, &status_)) {
      kill(server_, SIGKILL);
      waitpid(server_, nullptr, 0);
      status_ = -1;
    }
    server_ = -1;
  }
  // A killed server may leave its mount behind; a detaching unmount succeeds even while something
  // still uses it.
  if (mounted()) umount2(root_.c_str(), MNT_DETACH);
  return status_;
}
