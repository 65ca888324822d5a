#include "directory_cursor.h"

#include <errno.h>
#include <stdint.h>

#include <memory>
#include <utility>

namespace {

std::unique_ptr<Listing> empty_listing() {
  std::unique_ptr<Listing> listing(new Listing);
  listing->at_end = true;
  return listing;
}

}  // namespace

DirectoryCursor::DirectoryCursor() { directory_.listing = empty_listing(); }

DirectoryCursor::~DirectoryCursor() {
  pass_by_given_last();
  if (directory_.job != nullptr) read_ahead_release(std::move(directory_));
}

void DirectoryCursor::open_root(int descriptor, const FileIdentity& identity, const DriveBoundary& boundary) {
  std::shared_ptr<DirectoryHandle> handle = std::make_shared<DirectoryHandle>(descriptor);
  if (!read_ahead_enabled()) {
    directory_.handle = std::move(handle);
    directory_.listing->at_end = false;
    return;
  }
  directory_ = read_ahead_root(std::move(handle), identity, boundary);
}

void DirectoryCursor::open_read_by_walk(int descriptor) {
  directory_.handle = std::make_shared<DirectoryHandle>(descriptor);
  directory_.listing->at_end = false;
}

const DirectoryEntry* DirectoryCursor::next() {
  pass_by_given_last();
  for (;;) {
    Listing& listing = *directory_.listing;
    if (position_ < listing.entries.size()) {
      given_last_ = position_++;
      const DirectoryEntry& entry = listing.entries[given_last_];
      directory_given_ = entry.is_directory;
      return &entry;
    }
    if (listing.at_end || directory_.handle == nullptr) return nullptr;
    if (directory_.job != nullptr) {
      read_ahead_take_next_segment(&directory_);
    } else {
      // On through the directory, one batch at a time.
      listing.entries.clear();
      listing.names.clear();
      read_entries(directory_.handle->descriptor(), &listing, 1);
    }
    position_ = 0;
  }
}

// The walk did not enter the subdirectory given last: what was read ahead
// below it is called off.
void DirectoryCursor::pass_by_given_last() {
  if (!directory_given_) return;
  directory_given_ = false;
  if (directory_.job != nullptr) read_ahead_pass_by(read_ahead_subdirectory(*directory_.job, given_last_));
}

bool DirectoryCursor::enter_read_ahead(DirectoryCursor* entered, int* open_error) {
  if (!directory_given_) return false;
  directory_given_ = false;
  if (directory_.job == nullptr) return false;
  if (!read_ahead_take(read_ahead_subdirectory(*directory_.job, given_last_), &entered->directory_)) return false;
  *open_error = entered->directory_.error;
  if (entered->directory_.listing == nullptr) entered->directory_.listing = empty_listing();
  return true;
}

int DirectoryCursor::open_given_last() {
  directory_given_ = false;
  if (directory_.handle == nullptr) {
    errno = EBADF;
    return -1;
  }
  return open_subdirectory(directory_.handle->descriptor(), name_of(directory_.listing->entries[given_last_]));
}

// Short of descriptors, a directory the walk reads itself is read to its
// end first; one read ahead can be let go of once its last segment is
// taken and no reader reads any more.
bool DirectoryCursor::park() {
  if (directory_.handle == nullptr || parked_) return false;
  if (directory_.job != nullptr) {
    if (!read_ahead_close_directory(&directory_)) return false;
  } else {
    read_entries(directory_.handle->descriptor(), directory_.listing.get(), SIZE_MAX);
    directory_.handle.reset();
  }
  parked_ = true;
  return true;
}

void DirectoryCursor::stop_reading_ahead(const std::vector<DirectoryCursor*>& open) {
  std::vector<ReadAheadJob*> walked;
  for (DirectoryCursor* cursor : open) {
    cursor->pass_by_given_last();
    if (cursor->directory_.job != nullptr) walked.push_back(cursor->directory_.job.get());
  }
  read_ahead_stop(walked);
}
