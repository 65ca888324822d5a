#include "process_limits.h"

#include <errno.h>
#include <malloc.h>
#include <sys/resource.h>

#include <new>

#include "address_space.h"
#include "read_ahead_budget.h"
#include "walk_shortage.h"

namespace {

const rlim_t DESCRIPTORS_WANTED = 1u << 16;  // one open directory per level of the walk

}  // namespace

rlim_t raise_open_files_limit(rlim_t wanted) {
  // As this function last read or set it: nothing else in the process
  // changes it, and it is raised at the start and again for the reading
  // ahead.
  static struct rlimit limit;
  static bool known = false;
  if (!known && getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  known = true;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted) wanted = limit.rlim_max;
  if (limit.rlim_cur < wanted) {
    struct rlimit raised = limit;
    raised.rlim_cur = wanted;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return limit.rlim_cur;
}

void fit_process_to_limits() {
  raise_open_files_limit(DESCRIPTORS_WANTED);
  // Under a limit on the address space, every thread's own malloc arena
  // would reserve 64 MiB of it.
  if (address_space_limit() != 0) mallopt(M_ARENA_MAX, 1);
  std::set_new_handler([] { walk_cannot_go_on(ENOMEM); });
  if (read_ahead_worker_count() > 0) grow_descriptor_table();
}
