// morvelin: the program on a Linux host, where a drive is a mounted
// filesystem (or a directory that MORVELIN_DRIVES names).

#include <errno.h>
#include <langinfo.h>
#include <malloc.h>
#include <locale.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "../../platform/entry.h"
#include "../hosted/startup.h"
#include "host_drives.h"
#include "address_space.h"
#include "progress_line.h"
#include "walk_shortage.h"

namespace {

// Each level of the walk keeps two path buffers of PATH_MAX bytes, and a
// path of PATH_MAX bytes can hold some 2,048 levels; with room to spare for
// builds that check memory, whose frames are larger. Only what the walk
// uses is ever touched, but all of it counts against a limit on the address
// space: under one, the walk takes less, and ends with a message should a
// tree be deeper than that holds.
const size_t WALK_STACK_SIZE = 256u << 20;
const size_t LEAST_WALK_STACK_SIZE = 1u << 20;
const size_t OUTPUT_BUFFER_SIZE = 64u << 10;
const rlim_t DESCRIPTORS_WANTED = 1u << 16;  // one open directory per level of the walk

struct EntryCall {
  int argument_count;
  char** arguments;
  int16_t status;
};

void* run_entry(void* context) {
  walk_stack_attach();
  EntryCall* call = static_cast<EntryCall*>(context);
  call->status = morvelin_main((int16_t)call->argument_count, call->arguments);
  return nullptr;
}

// Interrupted, the program leaves the terminal's line blank and ends
// without a report, as a shell expects: with 128 and the signal's number.
void stop_on_signal(int signal_number) {
  progress_line_erase_at_once();
  _exit(128 + signal_number);
}

// A signal that was ignored when the program started stays ignored: nohup,
// and a shell's background jobs, start it so on purpose.
void handle_interruptions() {
  struct sigaction action = {};
  action.sa_handler = stop_on_signal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction before;
    if (sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &action, nullptr);
  }
}

// Under a limit on the address space, every thread's own malloc arena
// would reserve 64 MiB of it: the threads share one instead.
void fit_memory_to_limits() {
  if (address_space_limit() != 0) mallopt(M_ARENA_MAX, 1);
  std::set_new_handler([] { walk_cannot_go_on(ENOMEM); });
}

// Runs the entry point on a thread with a stack for deep walks, or with
// the largest stack the limits leave for one; on this thread when no
// thread can be had.
void run_entry_with_walk_stack(EntryCall* call) {
  // Half of a limited address space, at most: the rest is for reading.
  const size_t limit = address_space_limit();
  size_t size = limit != 0 ? std::min(WALK_STACK_SIZE, std::max(limit / 2, LEAST_WALK_STACK_SIZE)) : WALK_STACK_SIZE;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  for (;; size /= 2) {
    pthread_t walker;
    pthread_attr_setstacksize(&attributes, size);
    if (pthread_create(&walker, &attributes, run_entry, call) == 0) {
      pthread_join(walker, nullptr);
      break;
    }
    if (size / 2 < LEAST_WALK_STACK_SIZE) {
      run_entry(call);
      break;
    }
  }
  pthread_attr_destroy(&attributes);
}

void allow_deep_walks() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  const rlim_t wanted = limit.rlim_max == RLIM_INFINITY || limit.rlim_max > DESCRIPTORS_WANTED ? DESCRIPTORS_WANTED
                                                                                               : limit.rlim_max;
  if (limit.rlim_cur < wanted) {
    limit.rlim_cur = wanted;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  static char output_buffer[OUTPUT_BUFFER_SIZE];
  const bool output_is_terminal = isatty(STDOUT_FILENO);
  setvbuf(stdout, output_is_terminal ? nullptr : output_buffer, output_is_terminal ? _IONBF : _IOFBF,
          OUTPUT_BUFFER_SIZE);
  setvbuf(stderr, nullptr, _IONBF, 0);
  setlocale(LC_CTYPE, "");
  progress_line_attach(output_is_terminal ? STDOUT_FILENO : -1, strcmp(nl_langinfo(CODESET), "UTF-8") == 0);
  allow_deep_walks();
  fit_memory_to_limits();
  handle_interruptions();

  std::string error;
  if (!load_host_drives(&error)) {
    fprintf(stderr, "morvelin: %s\n", error.c_str());
    return 1;
  }
  run_startup_routines();

  // Argument 0 is there even when the caller passed no arguments at all.
  static char no_name[] = "";
  std::vector<char*> arguments(argv, argv + argc);
  if (arguments.empty()) arguments.push_back(no_name);
  arguments.push_back(nullptr);
  EntryCall call{(int)arguments.size() - 1, arguments.data(), 1};

  run_entry_with_walk_stack(&call);

  progress_line_flush();
  // A report that did not reach its file is no report.
  errno = 0;
  if (fflush(stdout) != 0 || ferror(stdout)) {
    fprintf(stderr, "morvelin: cannot write standard output%s%s\n", errno != 0 ? ": " : "",
            errno != 0 ? strerror(errno) : "");
    return 1;
  }
  return call.status;
}
