// Reading ahead of the walk: worker threads open and read the directories
// that the walk will enter next, in about the order it will enter them, and
// hand each over when the walk gets there. The walk itself, its order and
// its counting stay as they are; memory stays bounded by a window of
// entries read but not yet taken.
//
// THE CONTRACT
//
// A job is one directory to read, or the next segment of a large one (a
// directory is read SEGMENT_ENTRIES at a time, so that several workers look
// up its entries at once). There is one walk, the thread that calls the
// functions below, and any number of readers: the workers, and the walk
// itself when it reads a job rather than wait. A job moves through these
// states:
//
//                  a reader takes it        its reader is done
//   PENDING ───────────────────────► READING ──────────────────► DONE
//      │          from the queue        │                          │
//      │ the walk reads                 │ the walk passes          │ the walk
//      │ it itself                      │ it by                    │ takes it
//      ▼                                ▼                          ▼
//    TAKEN                          CANCELLED                    TAKEN
//
// PENDING and DONE go to CANCELLED too, when the walk passes them by or
// lets go of what lies above them. A drive's root is created TAKEN.
//
// Every move is made with the scheduler's lock held, but one: only the
// walk moves a job on from DONE, so it takes a DONE job without the lock.
// Its reader therefore makes a job DONE last, once it is done with every
// field of it.
// A reader that finds its job CANCELLED when it is done drops what it read;
// no one else holds it. `state` is atomic, for the walk's lock-free look at
// a DONE job.
//
// Who reads and writes each field of a job, and when:
//
//   field                          written                   read
//   -----------------------------  ------------------------  ----------------------------
//   parent, name, boundary,        by its creator, before    by anyone, once queued
//   identity (as its parent's      it is queued; never       (walk_key: by the queue
//   listing looked it up),         after (but walk_key,      while it waits, and by its
//   walk_key, walk_head,           emptied by the worker     reader)
//   directory_key_length,          that read it, once it
//   first_index                    has)
//   handle                         by its one reader in      by the walk once TAKEN; by
//   (a later segment's: copied     READING, or by the walk   the readers of its
//   from the first at creation)    once TAKEN (it closes a   subdirectories and later
//                                  directory short of        segments, which are queued
//                                  descriptors)              only once it is set
//   error (of the open), listing   by its one reader in      by the walk once TAKEN, or,
//   (and which worker read it),    READING; listing,         with the lock held, when it
//   subdirectories (with their     subdirectories and        cancels a DONE job
//   entries), next_segment         next_segment by the walk
//                                  too, once TAKEN
//   subdirectories_passed          by the walk, once TAKEN   by the walk
//   state                          as the diagram says       by anyone
//
// The scheduler's own fields are marked with the lock that guards them
// (GUARDED_BY, checked by clang's -Wthread-safety). The window, the number
// of entries read and not yet taken, is atomic: readers add to it with the
// lock held, the walk takes from it without. So is its limit, which only
// the walk changes, with the lock held, and only ever raises: when it
// comes to a directory not yet read while the window is full.
//
// A listing the walk is done with goes back to the worker that read it,
// to be freed there.
#ifndef MORVELIN_PLATFORM_LINUX_READ_AHEAD_H
#define MORVELIN_PLATFORM_LINUX_READ_AHEAD_H

#include <memory>
#include <vector>

#include "directory_listing.h"
#include "drive_boundary.h"

// A job, as the walk holds it: the reading ahead's own.
struct ReadAheadJob;

// What the walk has of a directory it took from the reading ahead: one
// segment of its entries.
struct TakenDirectory {
  int error = 0;  // errno of a failed open
  // Null when it could not be opened or reads as empty; shared by the
  // segments of a directory.
  std::shared_ptr<DirectoryHandle> handle;
  std::unique_ptr<Listing> listing;  // null when it has no entries to read
  // Given back with read_ahead_release when the walk is done with it.
  std::shared_ptr<ReadAheadJob> job;
};

// Whether worker threads read ahead in this build and on this machine, and
// have not been stopped.
bool read_ahead_enabled();

// Reads the first segment of the drive's root, open on `handle`, and starts
// reading below it.
TakenDirectory read_ahead_root(std::shared_ptr<DirectoryHandle> handle, const FileIdentity& identity,
                               const DriveBoundary& boundary);

// The job reading the subdirectory that entry `index` of `segment`'s
// listing names, taken out of the segment, so that it goes, and with it
// its directory, once the walk is done with it; null when none was started.
std::shared_ptr<ReadAheadJob> read_ahead_subdirectory(ReadAheadJob& segment, size_t index);

// Makes `job` the walk's: waits for a reader at it, or reads it now. False,
// and nothing taken, when the reading ahead has nothing to say of it: no
// job, the reading ahead stopped, or a reader short of descriptors or
// memory. The walk opens the directory itself then.
bool read_ahead_take(std::shared_ptr<ReadAheadJob> job, TakenDirectory* taken);

// Takes the next segment of the directory of `segment` (whose listing did
// not reach its end) in place of it, giving the one it held back.
void read_ahead_take_next_segment(TakenDirectory* segment);

// The walk will not enter the directory of `job` (null, or taken, for none):
// it is not read any more, nor what is below it.
void read_ahead_pass_by(std::shared_ptr<ReadAheadJob> job);

// The walk is done with `directory`: what it did not enter below it is not
// read any more, and a worker closes and frees the rest.
void read_ahead_release(TakenDirectory directory);

// The process is short of descriptors or memory: no more is read ahead,
// and what was read ahead below the `walked` jobs (those of the searches
// open now) and not taken is given back, and all that the workers were
// reading. The walk reads what it enters itself from here on; the rest of
// a directory that is being read in segments still comes from its jobs.
void read_ahead_stop(const std::vector<ReadAheadJob*>& walked);

// Lets go of the directory of `directory`, so that it is closed, once its
// last segment is taken and no reader reads anything, nor will (after
// read_ahead_stop); false, and nothing changed, until then.
bool read_ahead_close_directory(TakenDirectory* directory);

#endif
