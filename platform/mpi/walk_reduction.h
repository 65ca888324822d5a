// What every process counted, added up exactly at process 0: the totals
// and the size profile by scan_totals_add and size_profile_merge, over an
// MPI operation on one plain record, so that the wide sums stay whole; the
// directories left out, counted, and the first few of all of them by their
// place in the walk.
#ifndef MORVELIN_PLATFORM_MPI_WALK_REDUCTION_H
#define MORVELIN_PLATFORM_MPI_WALK_REDUCTION_H

#include "unread_notes.h"

// Adds this process's scan_totals, size_profile and `notes` to every
// other's; at process 0 leaves the sums in scan_totals, size_profile (when
// enabled) and unread_directories. Every process calls it once.
void reduce_walk(const UnreadNotes& notes);

#endif
