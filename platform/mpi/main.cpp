// morvelin-mpi: the Linux program's report of one drive, walked by every
// process of an MPI job, `mpirun -np N morvelin-mpi [drive:|PATH] [switches]`.
// Process 0 runs the program as morvelin runs it and writes the report; the
// others wait for the walk it tells them of, walk with it, and end.

#include <mpi.h>
#include <stdio.h>

#include "host_program.h"
#include "joined_walk.h"
#include "launcher_streams.h"
#include "platform_config.h"
#include "walk_start.h"

int main(int argc, char** argv) {
  // Before MPI, which starts threads of its own: see prepare_host_process.
  // Only process 0 writes to standard output, or shows a progress line.
  prepare_host_process(is_first_process() && output_reaches_terminal());
  // The walk runs on a thread of its own (walk_thread.h), and calls MPI
  // there while the main thread waits for it.
  int provided = MPI_THREAD_SINGLE;
  MPI_Init_thread(&argc, &argv, MPI_THREAD_SERIALIZED, &provided);
  if (provided < MPI_THREAD_SERIALIZED) {
    fprintf(stderr, PLATFORM_MESSAGE_PREFIX "this MPI cannot be called from the walk's thread\n");
    MPI_Abort(MPI_COMM_WORLD, 1);
  }
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  int status = 0;
  if (rank == 0) {
    status = run_host_program(argc, argv);
    tell_no_walk_unless_told();
  } else {
    join_walk();
  }
  MPI_Finalize();
  return status;
}
