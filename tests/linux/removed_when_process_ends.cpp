#include "removed_when_process_ends.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

void remove_when_process_ends(const std::string& path) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  // Between fork and exec only what is safe in a child of many threads.
  const pid_t middle = fork();
  if (middle == 0) {
    if (fork() == 0) {
      // Adopted by init once the middle process exits, in a session of its
      // own, and holding nothing of the test's open.
      setsid();
      const int quiet = open("/dev/null", O_RDWR);
      dup2(quiet, 0);
      dup2(quiet, 1);
      dup2(quiet, 2);
      for (int descriptor = 3; descriptor < 1024; ++descriptor) {
        if (descriptor != ends[0]) close(descriptor);
      }
      // The writing end closes only with the test process: then read ends.
      char byte;
      while (read(ends[0], &byte, 1) < 0 && errno == EINTR) {
      }
      execl("/bin/rm", "rm", "-rf", "--", path.c_str(), (char*)nullptr);
      _exit(127);
    }
    _exit(0);
  }
  close(ends[0]);
  if (middle > 0) waitpid(middle, nullptr, 0);
  // ends[1] stays open, never written, for as long as this process lives;
  // closed on exec, so that no program the tests start holds it.
}
