// What a build with the tests lets them ask of a walk by many processes
// (MORVELIN_TEST_SEAMS): one process that ends in the middle of it, and
// each process's share of the work, told on standard error. Nothing in
// other builds.
#ifndef MORVELIN_PLATFORM_MPI_TEST_SEAMS_H
#define MORVELIN_PLATFORM_MPI_TEST_SEAMS_H

#include <stdint.h>

// MORVELIN_TEST_END_PROCESS=RANK:DIRECTORIES:HOW: the process RANK ends
// once it has read DIRECTORIES directories, by SIGKILL (HOW "kill") or by
// exiting with status 1 ("exit").
void end_here_if_told(uint64_t directories_read);

// MORVELIN_TEST_SHARES=1: "share RANK: ENTRIES entries DIRECTORIES
// directories" on standard error, after the walk.
void tell_share_if_asked(uint64_t entries_looked_up, uint64_t directories_read);

#endif
