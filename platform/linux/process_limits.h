// What the process makes of the limits it was started under, before the
// walk begins.
#ifndef MORVELIN_PLATFORM_LINUX_PROCESS_LIMITS_H
#define MORVELIN_PLATFORM_LINUX_PROCESS_LIMITS_H

#include <sys/resource.h>

// Raises the soft limit on open files towards the hard one, for deep
// walks; under a limit on the address space, lets the threads share one
// malloc arena; and makes running out of memory anywhere end the run with
// a message; and grows the descriptor table for the reading ahead. Called
// while the process has one thread: growing the table of a process with
// more makes the kernel wait for a grace period (some 6 to 25 ms here).
void fit_process_to_limits();

// Raises the soft limit on open files to `wanted`, or to the hard limit
// when that is lower (RLIM_INFINITY: to the hard limit); the soft limit it
// leaves, 0 when it cannot be read.
rlim_t raise_open_files_limit(rlim_t wanted);

#endif
