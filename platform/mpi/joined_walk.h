// The walk as every process but 0 takes part in it: from what process 0
// tells to its share of the sums.
#ifndef MORVELIN_PLATFORM_MPI_JOINED_WALK_H
#define MORVELIN_PLATFORM_MPI_JOINED_WALK_H

// Waits for process 0's word, and walks with the others if it tells of a
// walk.
void join_walk();

#endif
