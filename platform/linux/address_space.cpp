#include "address_space.h"

#include <stdio.h>
#include <sys/resource.h>
#include <unistd.h>

size_t address_space_limit() {
  // Read once: the process never changes it, and it is asked for at the
  // start, for the walk's stack and for the reading ahead.
  static const size_t bytes = [] {
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return (size_t)0;
    return (size_t)limit.rlim_cur;
  }();
  return bytes;
}

size_t address_space_in_use() {
  size_t used = 0;
  if (FILE* status = fopen("/proc/self/statm", "re")) {
    unsigned long pages = 0;
    if (fscanf(status, "%lu", &pages) == 1) used = (size_t)pages * (size_t)sysconf(_SC_PAGESIZE);
    fclose(status);
  }
  return used;
}
