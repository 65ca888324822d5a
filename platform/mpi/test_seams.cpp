/*
 * Acts on environment variables that are looked at only in a build with the seams; elsewhere both
 * functions have empty bodies, so callers need no condition of their own.
 */
#include "test_seams.h"

#include <mpi.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#ifndef MORVELIN_TEST_SEAMS
#define MORVELIN_TEST_SEAMS 0
#endif

#if MORVELIN_TEST_SEAMS
namespace {

int this_rank() {
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  return rank;
}

}  // namespace
#endif

void end_here_if_told(uint64_t directories_read) {
#if MORVELIN_TEST_SEAMS
  // Looked up at the first call only; the text is parsed again at each one.
  static const char* told = getenv("MORVELIN_TEST_END_PROCESS");
  if (told == nullptr) return;
  int rank = -1;
  unsigned long long directories = 0;
  char how[8] = "";
  // "2:100:kill" gives 2, 100 and "kill"; with a field missing nothing happens. %7s leaves room
  // for the closing null.
  if (sscanf(told, "%d:%llu:%7s", &rank, &directories, how) != 3) return;
  // Equal, not at least: a count that skips the number never ends the process.
  if (rank != this_rank() || directories_read != directories) return;
  if (strcmp(how, "kill") == 0) raise(SIGKILL);
  _exit(1);
#else
  (void)directories_read;
#endif
}

void tell_share_if_asked(uint64_t entries_looked_up, uint64_t directories_read) {
#if MORVELIN_TEST_SEAMS
  const char* asked = getenv("MORVELIN_TEST_SHARES");
  if (asked == nullptr || strcmp(asked, "1") != 0) return;
  fprintf(stderr, "share %d: %llu entries %llu directories\n", this_rank(), (unsigned long long)entries_looked_up,
          (unsigned long long)directories_read);
#else
  (void)entries_looked_up;
  (void)directories_read;
#endif
}
