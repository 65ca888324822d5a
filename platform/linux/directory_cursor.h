// A directory as the walk goes through it: its entries in the order they
// are listed, whoever read them (the reading ahead, a segment at a time, or
// the walk itself, a batch at a time), and the subdirectory it gave last,
// which the walk may enter next. The walk sees entries and cursors; the
// jobs, listings and segments behind them are this type's own.
//
// The calls a walk makes, for each directory:
//
//   open_root / open_read_by_walk, or nothing (a directory that reads as empty)
//   next ...                 until it gives null
//     after a directory:     enter_read_ahead, or open_given_last and
//                            open_read_by_walk on a new cursor; or nothing
//   park                     at any time, short of descriptors
//
// and then destroys it. A cursor below another is destroyed first.
#ifndef MORVELIN_PLATFORM_LINUX_DIRECTORY_CURSOR_H
#define MORVELIN_PLATFORM_LINUX_DIRECTORY_CURSOR_H

#include <stddef.h>

#include <vector>

#include "directory_listing.h"
#include "drive_boundary.h"
#include "read_ahead.h"

class DirectoryCursor {
 public:
  // A directory that reads as empty, until it is opened.
  DirectoryCursor();
  ~DirectoryCursor();
  DirectoryCursor(const DirectoryCursor&) = delete;
  DirectoryCursor& operator=(const DirectoryCursor&) = delete;

  // The drive's root, open on `descriptor`: read ahead below, where this
  // build and this machine read ahead.
  void open_root(int descriptor, const FileIdentity& identity, const DriveBoundary& boundary);
  // A directory the walk opened on `descriptor` and reads itself.
  void open_read_by_walk(int descriptor);

  // The next entry, or null once there is none; valid until the next call.
  const DirectoryEntry* next();
  const char* name_of(const DirectoryEntry& entry) const { return directory_.listing->name_of(entry); }
  // errno of a read that failed, once next() gave null; 0 for none.
  int read_error() const { return directory_.listing->error; }

  // Whether the last entry next() gave is a directory not yet entered.
  bool gave_directory_last() const { return directory_given_; }
  // The entry next() gave last; valid until next() or park().
  const DirectoryEntry& given_last() const { return directory_.listing->entries[given_last_]; }

  // Makes `entered` the subdirectory next() gave last, as the reading
  // ahead read it: true, with its errno in `*open_error` when it could not
  // be opened (0 else). False, and nothing changed, when nothing was read
  // ahead of it: the walk opens it itself then.
  bool enter_read_ahead(DirectoryCursor* entered, int* open_error);

  // Opens the subdirectory next() gave last relative to this directory
  // (-1 with errno set when it cannot); -1 with EBADF when this one is
  // parked: the walk opens it by its path then.
  int open_given_last();

  // Closes the directory and keeps its entries, all read by now; false,
  // and nothing changed, while some are still to come from readers.
  bool park();
  bool parked() const { return parked_; }
  bool is_open() const { return directory_.handle != nullptr; }

  // The process is short of descriptors or memory: no more is read ahead,
  // and what was read ahead below the `open` cursors and not taken is
  // given back.
  static void stop_reading_ahead(const std::vector<DirectoryCursor*>& open);

 private:
  void pass_by_given_last();

  TakenDirectory directory_;
  size_t position_ = 0;   // of the next entry in the listing at hand
  size_t given_last_ = 0;  // index of the entry next() gave last
  bool directory_given_ = false;
  bool parked_ = false;
};

#endif
