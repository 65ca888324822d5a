// The standard streams a person sees this process write to. Under mpirun
// they are mpirun's: it started this process and copies what it writes to
// its own streams, standard output through a pseudo-terminal it gives each
// process whatever its own standard output is, so this process's own
// standard output is a terminal even when mpirun's goes to a file. Started
// alone, they are its own.
#ifndef MORVELIN_PLATFORM_MPI_LAUNCHER_STREAMS_H
#define MORVELIN_PLATFORM_MPI_LAUNCHER_STREAMS_H

#include <sys/types.h>

// Whether this is process 0 of the job, or started alone; told by the
// launcher's environment, before MPI starts.
bool is_first_process();

// The process whose streams this one's stand for: mpirun (this one's
// parent) or this one.
pid_t process_of_streams();

// Whether that process's standard output is a terminal.
bool output_reaches_terminal();

// Whether that process's standard input and output are the same terminal,
// or the same open file.
bool input_and_output_are_one();

#endif
