#include "read_ahead_budget.h"

#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "address_space.h"
#include "directory_listing.h"
#include "process_limits.h"

#ifndef MORVELIN_READ_AHEAD
#define MORVELIN_READ_AHEAD 1
#endif

namespace {

// Workers, at most: on fifteen processors, fourteen were faster than eight.
const unsigned MOST_WORKERS = 16;
// Directories held open, at most, by the reading ahead and the walk
// together: every directory read ahead stays open until the walk is done
// with it, since its subdirectories are opened relative to it. At most half
// of what the process may open: the walk keeps one directory open for each
// level it is deep.
const long MOST_OPEN_DIRECTORIES = 4096;
// Descriptors kept back from both: standard input, output and error, and
// what the walk opens for a moment.
const long DESCRIPTORS_KEPT_BACK = 64;
// What reading ahead takes of the address space, about: the window's
// entries and names, with the directories being read; and each worker's
// stack, with what its reads take meanwhile.
const size_t WINDOW_MEMORY = 16u << 20;
const size_t WORKER_MEMORY = 2u << 20;

// The processors this process may run on (taskset and cgroups count).
unsigned usable_processors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return (unsigned)CPU_COUNT(&set);
  return std::thread::hardware_concurrency();
}

// How many directories the reading ahead may hold open. The soft limit on
// open files is raised to the hard one first, as any program that does not
// use select() may: a deep walk needs descriptors too.
long open_directory_budget() {
  static const long budget = [] {
    const rlim_t open_files = raise_open_files_limit(RLIM_INFINITY);
    if (open_files == 0) return 0L;
    if (open_files == RLIM_INFINITY) return MOST_OPEN_DIRECTORIES;
    return std::min(((long)open_files - DESCRIPTORS_KEPT_BACK) / 2, MOST_OPEN_DIRECTORIES);
  }();
  return budget;
}

// How many workers the address space has room for, when it is limited:
// the window of entries read ahead and each worker's stack come out of
// what the process does not use yet, and half of that stays the walk's.
unsigned workers_with_room() {
  const size_t limit = address_space_limit();
  if (limit == 0) return MOST_WORKERS;
  const size_t used = address_space_in_use();
  const size_t left = limit > used ? (limit - used) / 2 : 0;
  if (left < WINDOW_MEMORY + WORKER_MEMORY) return 0;
  return (unsigned)std::min<size_t>((left - WINDOW_MEMORY) / WORKER_MEMORY, MOST_WORKERS);
}

// The workers that processors to spare give; a build with the tests lets
// them set it, so that every machine runs the walk with none, one and many.
// Counted once: workers are counted at the start and again by the walk.
unsigned workers_for_processors() {
  static const unsigned workers = [] {
#if MORVELIN_WORKERS_FROM_ENVIRONMENT
    if (const char* set = getenv("MORVELIN_TEST_WORKERS")) {
      return (unsigned)std::min(strtoul(set, nullptr, 10), 1000ul);
    }
#endif
    // One processor has no time to spare for a worker.
    const unsigned cores = usable_processors();
    return cores > 1 ? cores - 1 : 0;
  }();
  return workers;
}

}  // namespace
void grow_descriptor_table() {
  const int highest_wanted = (int)(open_directory_budget() + DESCRIPTORS_KEPT_BACK / 2);
  // Any open descriptor will do to copy that high: standard error mostly
  // is one, which spares opening and closing one for it.
  int highest = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, highest_wanted);
  if (highest < 0) {
    const int any = open("/", O_PATH | O_CLOEXEC);
    if (any < 0) return;
    highest = fcntl(any, F_DUPFD_CLOEXEC, highest_wanted);
    close(any);
  }
  if (highest >= 0) close(highest);
}

bool may_open_directory() { return DirectoryHandle::open_count() < open_directory_budget(); }

unsigned read_ahead_worker_count() {
  if (!MORVELIN_READ_AHEAD) return 0;
  // Too few descriptors to read ahead of the walk and leave it its own.
  if (open_directory_budget() < 32) return 0;
  return std::min({workers_for_processors(), MOST_WORKERS, workers_with_room()});
}
