// What process 0 tells the others once it knows what the command line
// asks: a walk of a drive's root with the switches that shape it, or no
// walk at all (help, a wrong switch, no such drive), and they end.
#ifndef MORVELIN_PLATFORM_MPI_WALK_START_H
#define MORVELIN_PLATFORM_MPI_WALK_START_H

#include <limits.h>
#include <stdint.h>

struct WalkStart {
  uint8_t walks;     // 0: no walk
  uint8_t detail;    // the size profile is gathered (-d, -j)
  uint8_t progress;  // process 0 shows a progress line, and hears the others' counts
  char letter;       // the drive's
  char root[PATH_MAX];  // the host path of its root
};

// Process 0: tells the others, once.
void tell_walk(const WalkStart& start);
// Process 0, as it ends: tells the others there is no walk, unless it told
// them of one.
void tell_no_walk_unless_told();

// The others: waits for what process 0 tells.
WalkStart await_walk();

#endif
