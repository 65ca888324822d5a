// One process's part of a walk by many: it does the work it has, asks the
// others for more when it has none, gives them of its own when asked, and
// goes on until the walk is over everywhere (termination.h).
#ifndef MORVELIN_PLATFORM_MPI_RANK_WALK_H
#define MORVELIN_PLATFORM_MPI_RANK_WALK_H

#include <stddef.h>

#include <memory>

#include "directory_listing.h"
#include "directory_steps.h"
#include "file_identity.h"
#include "unread_notes.h"

// Process 0's start: the drive's root, open, and its first entries, looked up.
struct RootStart {
  std::shared_ptr<DirectoryHandle> handle;
  FileIdentity identity{};
  std::unique_ptr<Listing> first;
  size_t names_read = 0;
};

// Walks `place` with the other processes, process 0 from `root` (null
// elsewhere), with progress reports where `progress_shown`. Leaves this
// process's counts in scan_totals and size_profile and the directories it
// left out in `notes`; returns once no process has anything left to do or
// to tell.
void walk_with_others(const WalkPlace& place, bool progress_shown, RootStart* root, UnreadNotes* notes);

#endif
