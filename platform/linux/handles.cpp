// Standard input and standard output are "the same open file" when they
// share one open file description, as dup() makes them; two opens of the
// same terminal are not.

#include <linux/kcmp.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "../../platform/handles.h"

namespace {

const uint8_t SHARED_ENTRY = 1;
const uint8_t OTHER_ENTRY = 2;

// 1: the same description; 0: different; -1: the kernel cannot tell.
int same_description(int first, int second) {
  const pid_t self = getpid();
  const long result = syscall(SYS_kcmp, self, self, KCMP_FILE, first, second);
  return result < 0 ? -1 : result == 0 ? 1 : 0;
}

bool same_terminal(int first, int second) {
  struct stat first_status;
  struct stat second_status;
  return isatty(first) && isatty(second) && fstat(first, &first_status) == 0 && fstat(second, &second_status) == 0 &&
         first_status.st_rdev == second_status.st_rdev;
}

}  // namespace

void read_standard_handle_entries(uint8_t* input_entry, uint8_t* output_entry) {
  int shared = same_description(STDIN_FILENO, STDOUT_FILENO);
  if (shared < 0) shared = same_terminal(STDIN_FILENO, STDOUT_FILENO) ? 1 : 0;
  *input_entry = SHARED_ENTRY;
  *output_entry = shared ? SHARED_ENTRY : OTHER_ENTRY;
}
