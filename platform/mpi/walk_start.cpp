/*
 * tell_walk and await_walk are the two sides of one MPI_Bcast from process 0, so each call here
 * needs its match in every other process.
 */
#include "walk_start.h"

#include <mpi.h>

namespace {

bool told = false;

void broadcast(WalkStart* start) { MPI_Bcast(start, (int)sizeof *start, MPI_BYTE, 0, MPI_COMM_WORLD); }

}  // namespace

void tell_walk(const WalkStart& start) {
  WalkStart copy = start;
  told = true;
  broadcast(&copy);
}

void tell_no_walk_unless_told() {
  if (told) return;
  WalkStart none = {};
  tell_walk(none);
}

WalkStart await_walk() {
  WalkStart start = {};
  broadcast(&start);
  return start;
}
