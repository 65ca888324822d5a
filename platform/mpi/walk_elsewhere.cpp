// The drive walked by every process of the job: process 0 opens its root
// and reads its first entries, as the Linux walk's first search does, tells
// the others, walks with them, and gathers the sums; the others join it.

#include <errno.h>
#include <fcntl.h>
#include <mpi.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "../../platform/errors.h"
#include "../../platform/walk.h"
#include "../../scan/scan_totals.h"
#include "../../scan/size_profile.h"
#include "drive_boundary.h"
#include "host_drives.h"
#include "host_errors.h"
#include "joined_walk.h"
#include "open_by_components.h"
#include "rank_walk.h"
#include "walk_reduction.h"
#include "walk_start.h"

namespace {

// The drive's root, open and looked up: its descriptor, or -1 with the
// errno of what failed.
int open_root(const HostDrive& drive, FileIdentity* identity, int* failure) {
  const int descriptor = open_drive_root(drive);
  LookedUp root{};
  *failure = descriptor < 0 ? errno : 0;
  if (descriptor >= 0 && !look_up(descriptor, "", AT_EMPTY_PATH, &root)) {
    *failure = errno;
    close(descriptor);
    return -1;
  }
  *identity = root.identity;
  return descriptor;
}

}  // namespace

int16_t walk_drive_elsewhere(const char* root_path) {
  const HostDrive& drive = host_drives().drives[root_path[0] - 'A'];
  RootStart root;
  int failure = 0;
  const int descriptor = open_root(drive, &root.identity, &failure);
  // A drive's root that cannot be had is the drive's failure.
  if (descriptor < 0) {
    tell_no_walk_unless_told();
    set_error_number(host_error_number(failure));
    return 0;
  }
  root.handle = std::make_shared<DirectoryHandle>(descriptor);
  root.first.reset(new Listing);
  read_names(descriptor, root.first.get(), SEGMENT_ENTRIES);
  root.names_read = root.first->entries.size();
  look_up_entries(descriptor, root.first.get(), 0);
  // So is a root whose listing broke off before it gave any entry: the
  // Linux walk's first search fails then.
  if (root.first->entries.empty() && root.first->at_end && root.first->error != 0) {
    tell_no_walk_unless_told();
    set_error_number(error_number_from_errno(root.first->error));
    return 0;
  }

  WalkStart start = {};
  start.walks = 1;
  start.detail = size_profile.enabled;
  start.progress = !scan_totals.quiet;
  start.letter = root_path[0];
  snprintf(start.root, sizeof start.root, "%s", drive.root.c_str());
  tell_walk(start);

  const WalkPlace place{root_path, drive, boundary_of(root.identity, drive.root)};
  UnreadNotes notes;
  walk_with_others(place, start.progress != 0, &root, &notes);
  reduce_walk(notes);
  return 1;
}

void join_walk() {
  const WalkStart start = await_walk();
  if (!start.walks) return;
  scan_totals = ScanTotals{};
  scan_totals.quiet = 1;
  if (start.detail) {
    size_profile_start();
  } else {
    size_profile.enabled = false;
  }
  const HostDrive drive{true, start.root};
  FileIdentity identity{};
  int failure = 0;
  const int descriptor = open_root(drive, &identity, &failure);
  if (descriptor < 0) {
    // A process that cannot see the drive cannot take part: the job ends.
    fprintf(stderr, PLATFORM_MESSAGE_PREFIX "%s: %s\n", start.root, strerror(failure));
    MPI_Abort(MPI_COMM_WORLD, 1);
  }
  close(descriptor);
  const char root_path[] = {start.letter, ':', '/', '\0'};
  const WalkPlace place{root_path, drive, boundary_of(identity, drive.root)};
  UnreadNotes notes;
  walk_with_others(place, start.progress != 0, nullptr, &notes);
  reduce_walk(notes);
}
