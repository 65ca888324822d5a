#include "launcher_streams.h"

#include <fcntl.h>
#include <linux/kcmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

namespace {

// Open MPI's launcher tells each process its rank in its environment.
const char RANK_VARIABLE[] = "OMPI_COMM_WORLD_RANK";

std::string stream_path(pid_t process, int descriptor) {
  return "/proc/" + std::to_string(process) + "/fd/" + std::to_string(descriptor);
}

// The terminal `descriptor` of `process` is, if it is one: its device.
bool terminal_of(pid_t process, int descriptor, dev_t* device) {
  struct stat status;
  const std::string path = stream_path(process, descriptor);
  // Only a character device is opened for the look, never a pipe.
  if (stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) return false;
  const int opened = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (opened < 0) return false;
  const bool terminal = isatty(opened);
  close(opened);
  *device = status.st_rdev;
  return terminal;
}

}  // namespace

bool is_first_process() {
  const char* rank = getenv(RANK_VARIABLE);
  return rank == nullptr || strcmp(rank, "0") == 0;
}

pid_t process_of_streams() { return getenv(RANK_VARIABLE) != nullptr ? getppid() : getpid(); }

bool output_reaches_terminal() {
  dev_t device = 0;
  return isatty(STDOUT_FILENO) && terminal_of(process_of_streams(), STDOUT_FILENO, &device);
}

bool input_and_output_are_one() {
  const pid_t process = process_of_streams();
  const long same = syscall(SYS_kcmp, process, process, KCMP_FILE, STDIN_FILENO, STDOUT_FILENO);
  if (same == 0) return true;
  dev_t input = 0;
  dev_t output = 0;
  return terminal_of(process, STDIN_FILENO, &input) && terminal_of(process, STDOUT_FILENO, &output) &&
         input == output;
}
