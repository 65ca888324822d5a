// Reading ahead of the walk: worker threads open and read the directories
// that the walk will enter next, in about the order it will enter them, and
// hand each over when the walk gets there. The walk itself, its order and
// its counting stay as they are; memory stays bounded by a window of
// entries read but not yet taken.
#ifndef MORVELIN_PLATFORM_POSIX_READ_AHEAD_H
#define MORVELIN_PLATFORM_POSIX_READ_AHEAD_H

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "directory_listing.h"
#include "walk_order.h"

// One directory to read, or the next part of a large one: a directory is
// read a segment at a time, and the segments of a large one are looked up
// by several workers at once. Its results belong to the walk once taken.
struct ReadAheadJob {
  std::shared_ptr<ReadAheadJob> parent;  // null for a drive's root
  std::string name;
  DriveBoundary boundary;
  // Where the walk meets it (walk_order.h): the directory's key, and for a
  // later segment one more step, the index of its first entry.
  std::string walk_key;
  WalkKeyHead walk_head;
  size_t directory_key_length = 0;
  uint32_t first_index = 0;  // of the segment's first entry in the directory
  // The directory's next segment, when this one did not reach its end.
  std::shared_ptr<ReadAheadJob> next_segment;

  // Null when it could not be opened or reads as empty; shared by the
  // segments of a directory.
  std::shared_ptr<DirectoryHandle> handle;
  FileIdentity identity;
  bool reads_as_empty = false;  // another filesystem, or open above it
  int error = 0;                // errno of a failed open
  std::unique_ptr<Listing> listing;
  // One per entry of the listing: the job of a subdirectory read ahead, or null.
  std::vector<std::shared_ptr<ReadAheadJob>> subdirectories;

  std::atomic<int> state{0};  // the scheduler's
};

// Whether worker threads read ahead in this build and on this machine.
bool read_ahead_enabled();

// Reads the drive's root, open on `handle`, and starts reading below it.
std::shared_ptr<ReadAheadJob> read_ahead_root(std::shared_ptr<DirectoryHandle> handle, const FileIdentity& identity,
                                              const DriveBoundary& boundary);

// The process is short of descriptors or memory: no more is read ahead,
// and what was read ahead below the `walked` jobs (those of the searches
// open now) and not taken is given back, and all that the workers were
// reading. The walk reads what it enters itself from here on; the rest of
// a directory that is being read in segments still comes from its jobs.
void read_ahead_stop(const std::vector<ReadAheadJob*>& walked);

// Whether no worker reads anything, nor will: after read_ahead_stop, the
// walk alone touches the jobs.
bool read_ahead_idle();

// Makes the results of `job` the walk's: waits for a worker that is reading
// it, or reads it now.
void read_ahead_take(const std::shared_ptr<ReadAheadJob>& job);

// Whether the walk has taken `job`.
bool read_ahead_was_taken(const ReadAheadJob& job);

// The walk will not enter the directory of `job`: it is not read any more,
// nor what is below it.
void read_ahead_pass_by(std::shared_ptr<ReadAheadJob> job);

// The walk is done with the directory of `job`, and with the listing it
// took of it: what it did not enter below it is not read any more, and a
// worker closes and frees the rest.
void read_ahead_release(std::shared_ptr<ReadAheadJob> job, std::unique_ptr<Listing> listing);

#endif
