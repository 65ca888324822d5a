#include "process_limits.h"

#include <errno.h>
#include <malloc.h>
#include <sys/resource.h>

#include <new>

#include "address_space.h"
#include "walk_shortage.h"

namespace {

const rlim_t DESCRIPTORS_WANTED = 1u << 16;  // one open directory per level of the walk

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

void fit_process_to_limits() {
  allow_deep_walks();
  // Under a limit on the address space, every thread's own malloc arena
  // would reserve 64 MiB of it.
  if (address_space_limit() != 0) mallopt(M_ARENA_MAX, 1);
  std::set_new_handler([] { walk_cannot_go_on(ENOMEM); });
}
