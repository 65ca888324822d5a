// The thread the walk runs on: the entry point needs a stack that holds the
// deepest tree the paths allow.
#ifndef MORVELIN_PLATFORM_LINUX_WALK_THREAD_H
#define MORVELIN_PLATFORM_LINUX_WALK_THREAD_H

#include <stdint.h>

// Runs the entry point on a thread with a stack for deep walks, or with
// the largest stack the limits leave for one; on this thread when no
// thread can be had. Returns its exit status.
int16_t run_entry_on_walk_thread(int argument_count, char** arguments);

#endif
