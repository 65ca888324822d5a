// The walk's work, one item at a time, by the Linux walk's rules
// (platform/linux/find.cpp and directory_cursor.cpp) and with its code: what
// a directory adds to the totals, which directories it leaves out and why,
// and which it reads as empty.
//
// What each entry adds, as the Linux walk counts it: a file once (a file
// of several links once in the whole walk, by its owner: link_owners.h),
// an entry that cannot be looked up by the type it was listed with and of
// size 0; a subdirectory one directory for its entry, and two more (its
// "." and "..") once its search starts, which it does too where it reads
// as empty (another filesystem's root; a directory open above it, which is
// also left out), and not where its look-up or its opening failed (left
// out, unless it was gone by then) or its path is too long (left out).
#ifndef MORVELIN_PLATFORM_MPI_DIRECTORY_STEPS_H
#define MORVELIN_PLATFORM_MPI_DIRECTORY_STEPS_H

#include <stdint.h>

#include <memory>
#include <string>

#include "directory_listing.h"
#include "drive_boundary.h"
#include "drive_table.h"
#include "link_owners.h"
#include "unread_notes.h"
#include "work_queue.h"

// Entries of a segment, at least, as the Linux reading ahead reads a large
// directory: the work another process may take of it.
const size_t SEGMENT_ENTRIES = 1024;

// The drive every process walks: its root, which each opens for itself,
// and where its walk may go, as each of them found it.
struct WalkPlace {
  std::string root_path;  // C:/, as the walk names it
  HostDrive drive;
  DriveBoundary boundary;
};

class DirectorySteps {
 public:
  DirectorySteps(const WalkPlace& place, WorkQueue& queue, LinkOwners& links, UnreadNotes& notes);

  // Counts the drive's root's first entries, `first`, looked up, of the
  // `names_read` it read, and queues the rest of the root.
  void start_at_root(std::shared_ptr<DirectoryHandle> root, const FileIdentity& identity,
                     std::unique_ptr<Listing> first, size_t names_read);
  void take(WorkItem item);

  uint64_t directories_read() const { return directories_read_; }
  uint64_t entries_looked_up() const { return entries_looked_up_; }

 private:
  void read_directory(WorkItem& item);
  void look_up_segment(WorkItem& item);
  void read_on(WorkItem& item);
  // Counts `listing`'s entries, looked up, of the directory `directory`
  // (a segment or continuation of it: its path, key and ancestry), the
  // first of them its entry `first_index`; queues its subdirectories to
  // be opened relative to `handle`, where it is open here.
  void count_entries(const Listing& listing, const WorkItem& directory, uint32_t first_index,
                     const std::shared_ptr<DirectoryHandle>& handle);
  // The rest of `directory`, open on `handle`, from its entry `next_index` on.
  void queue_rest(const WorkItem& directory, std::shared_ptr<DirectoryHandle> handle, uint32_t next_index);
  // Counts the first segment of `directory`, `names_read` names long, and
  // queues the rest of it, or notes a listing that broke off.
  void take_first_segment(const WorkItem& directory, const std::shared_ptr<DirectoryHandle>& handle,
                          const Listing& first, size_t names_read);

  const WalkPlace& place_;
  WorkQueue& queue_;
  LinkOwners& links_;
  UnreadNotes& notes_;
  uint64_t directories_read_ = 0;
  uint64_t entries_looked_up_ = 0;
};

#endif
