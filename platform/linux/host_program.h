// The run of a program on a Linux host, in the steps that morvelin and the
// first process of morvelin-mpi (platform/mpi/) share.
#ifndef MORVELIN_PLATFORM_LINUX_HOST_PROGRAM_H
#define MORVELIN_PLATFORM_LINUX_HOST_PROGRAM_H

// Sets the process up, while it has one thread: standard output buffered
// unless it reaches a terminal (`output_is_terminal`), the limits, the
// locale, the progress line on that terminal, the interruptions.
void prepare_host_process(bool output_is_terminal);

// The drive table, the default drive where the command line walks it, the
// start-up routines, the entry point on the walk thread, and standard
// output written out. Returns the exit status.
int run_host_program(int argc, char** argv);

#endif
