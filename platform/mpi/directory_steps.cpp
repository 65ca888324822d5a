#include "directory_steps.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "../../platform/errors.h"
#include "../../scan/scan_directory.h"
#include "../../scan/scan_totals.h"
#include "../../scan/size_profile.h"
#include "host_errors.h"
#include "open_by_components.h"
#include "read_ahead_budget.h"
#include "test_seams.h"
#include "walk_order.h"
#include "walk_shortage.h"

namespace {

// Segments a process reads of a large directory before it looks up the
// first of them: some for others to take while it does.
const int SEGMENTS_READ_AT_ONCE = 4;

// Short of descriptors or memory, the walk ends rather than leave out a
// directory it could have read: its report would show less than the drive
// holds (walk_shortage.h).
int checked_open(int descriptor) {
  if (descriptor < 0 && is_shortage(errno)) walk_cannot_go_on(errno);
  return descriptor;
}

bool is_root_path(const std::string& path) { return path.size() == 3; }

// The Linux walk's open_above: a directory of the searches open above.
struct OpenAbove {
  const AncestryLink& ancestry;
  bool operator()(const FileIdentity& directory) const { return is_in_ancestry(ancestry, directory); }
};

}  // namespace

DirectorySteps::DirectorySteps(const WalkPlace& place, WorkQueue& queue, LinkOwners& links, UnreadNotes& notes)
    : place_(place), queue_(queue), links_(links), notes_(notes) {}

void DirectorySteps::take(WorkItem item) {
  switch (item.kind) {
    case WorkKind::directory: read_directory(item); break;
    case WorkKind::segment: look_up_segment(item); break;
    case WorkKind::continuation: read_on(item); break;
  }
}

void DirectorySteps::start_at_root(std::shared_ptr<DirectoryHandle> root, const FileIdentity& identity,
                                   std::unique_ptr<Listing> first, size_t names_read) {
  WorkItem directory;
  directory.kind = WorkKind::continuation;
  directory.path = place_.root_path;
  directory.ancestry = std::make_shared<const Ancestry>(Ancestry{identity, nullptr});
  ++directories_read_;
  take_first_segment(directory, root, *first, names_read);
}

void DirectorySteps::take_first_segment(const WorkItem& directory, const std::shared_ptr<DirectoryHandle>& handle,
                                        const Listing& first, size_t names_read) {
  entries_looked_up_ += names_read;
  // The rest of it waits beneath its subdirectories, which this process
  // goes down first, as the Linux walk does.
  if (first.at_end) {
    if (first.error != 0) {
      notes_.note(key_after_entries(directory.key), directory.path, nullptr, error_number_from_errno(first.error));
    }
  } else {
    queue_rest(directory, handle, (uint32_t)names_read);
  }
  count_entries(first, directory, 0, handle);
}

void DirectorySteps::read_directory(WorkItem& item) {
  const std::string name = last_name(item.path);
  std::shared_ptr<DirectoryHandle> parent = std::move(item.handle);
  const int descriptor = checked_open(parent != nullptr ? open_subdirectory(parent->descriptor(), name.c_str())
                                                        : open_by_components(place_.drive, item.path));
  parent.reset();
  LookedUp opened{};
  int failure = descriptor < 0 ? errno : 0;
  if (descriptor >= 0 && !look_up(descriptor, "", AT_EMPTY_PATH, &opened)) {
    failure = errno;
    close(descriptor);
  }
  if (failure != 0) {
    // One gone by now is no loss: it is not there to count.
    const int16_t error = error_number_from_errno(failure);
    if (error != ERROR_NO_SUCH_FILE) notes_.note(item.key, item.path, nullptr, error);
    return;
  }
  // Its search starts: its "." and "..", whether or not it reads as empty.
  scan_totals.directory_count += 2;
  const UnreadReason reason =
      unread_reason(place_.boundary, item.ancestry->identity, name.c_str(), opened.identity, OpenAbove{item.ancestry});
  if (reason != UnreadReason::none) {
    close(descriptor);
    if (reason == UnreadReason::open_above) notes_.note(item.key, item.path, nullptr, ERROR_FILESYSTEM_LOOP);
    return;
  }
  ++directories_read_;
  end_here_if_told(directories_read_);

  std::shared_ptr<DirectoryHandle> handle = std::make_shared<DirectoryHandle>(descriptor);
  WorkItem directory;
  directory.kind = WorkKind::continuation;
  directory.path = std::move(item.path);
  directory.key = std::move(item.key);
  directory.ancestry = std::make_shared<const Ancestry>(Ancestry{opened.identity, std::move(item.ancestry)});
  std::unique_ptr<Listing> listing(new Listing);
  read_names(descriptor, listing.get(), SEGMENT_ENTRIES);
  const size_t names_read = listing->entries.size();
  look_up_entries(descriptor, listing.get(), 0);
  take_first_segment(directory, handle, *listing, names_read);
}

void DirectorySteps::look_up_segment(WorkItem& item) {
  std::shared_ptr<DirectoryHandle> handle = std::move(item.handle);
  if (handle == nullptr) {
    // Taken from another process: its directory is opened here by its
    // path. One that is gone by now, or is another directory now, has no
    // entries here to count.
    const int descriptor = checked_open(open_by_components(place_.drive, item.path));
    if (descriptor < 0) return;
    LookedUp opened{};
    if (!look_up(descriptor, "", AT_EMPTY_PATH, &opened) || !is_same_file(opened.identity, item.ancestry->identity)) {
      close(descriptor);
      return;
    }
    handle = std::make_shared<DirectoryHandle>(descriptor);
  }
  entries_looked_up_ += item.names->entries.size();
  look_up_entries(handle->descriptor(), item.names.get(), 0);
  count_entries(*item.names, item, item.first_index, handle);
}

void DirectorySteps::read_on(WorkItem& item) {
  const int descriptor = item.handle->descriptor();
  std::vector<WorkItem> segments;
  uint32_t next_index = item.first_index;
  bool at_end = false;
  int read_error = 0;
  for (int read = 0; read < SEGMENTS_READ_AT_ONCE && !at_end; ++read) {
    std::unique_ptr<Listing> names(new Listing);
    read_names(descriptor, names.get(), SEGMENT_ENTRIES);
    at_end = names->at_end;
    read_error = names->error;
    if (names->entries.empty()) continue;
    WorkItem segment = part_of_directory(item, WorkKind::segment, next_index, item.handle);
    next_index += (uint32_t)names->entries.size();
    segment.names = std::move(names);
    segments.push_back(std::move(segment));
  }
  if (!at_end) {
    item.first_index = next_index;
    queue_.push(std::move(item));
  } else if (read_error != 0) {
    notes_.note(key_after_entries(item.key), item.path, nullptr, error_number_from_errno(read_error));
  }
  // The first segment on top: this process looks it up next.
  for (size_t i = segments.size(); i-- > 0;) queue_.push(std::move(segments[i]));
}

void DirectorySteps::queue_rest(const WorkItem& directory, std::shared_ptr<DirectoryHandle> handle,
                                uint32_t next_index) {
  queue_.push(part_of_directory(directory, WorkKind::continuation, next_index, std::move(handle)));
}

void DirectorySteps::count_entries(const Listing& listing, const WorkItem& directory, uint32_t first_index,
                                   const std::shared_ptr<DirectoryHandle>& handle) {
  const size_t prefix_length = is_root_path(directory.path) ? directory.path.size() : directory.path.size() + 1;
  std::vector<WorkItem> subdirectories;
  for (size_t i = 0; i < listing.entries.size(); ++i) {
    const DirectoryEntry& entry = listing.entries[i];
    if (!entry.is_directory) {
      const bool allocation_known = size_profile.enabled && entry.allocation_known;
      if (entry.has_other_links) {
        links_.count(entry.identity, entry.size, entry.allocated_bytes, allocation_known);
      } else {
        scan_count_file(entry.size, entry.allocated_bytes, allocation_known);
      }
      continue;
    }
    ++scan_totals.directory_count;
    const char* name = listing.name_of(entry);
    std::string key = directory.key;
    append_walk_step(&key, first_index + (uint32_t)i);
    if (!subdirectory_path_fits(prefix_length, entry.name_length)) {
      notes_.note(key, directory.path, name, ERROR_PATH_TOO_LONG);
      continue;
    }
    std::string path = directory.path;
    if (!is_root_path(path)) path += '/';
    path += name;
    if (!directory_path_fits(prefix_length + entry.name_length + 1)) {
      notes_.note(key, path, nullptr, ERROR_PATH_TOO_LONG);
      continue;
    }
    // Listed and not looked up: counted, and not walked.
    if (entry.lookup_error != 0) {
      const int16_t error = error_number_from_errno(entry.lookup_error);
      if (error != ERROR_NO_SUCH_FILE) notes_.note(key, path, nullptr, error);
      continue;
    }
    const UnreadReason reason =
        unread_reason(place_.boundary, directory.ancestry->identity, name, entry.identity, OpenAbove{directory.ancestry});
    if (reason != UnreadReason::none) {
      scan_totals.directory_count += 2;
      if (reason == UnreadReason::open_above) notes_.note(key, path, nullptr, ERROR_FILESYSTEM_LOOP);
      continue;
    }
    WorkItem subdirectory;
    subdirectory.kind = WorkKind::directory;
    subdirectory.path = std::move(path);
    subdirectory.key = std::move(key);
    subdirectory.ancestry = directory.ancestry;
    // Opened relative to this directory while descriptors are to spare;
    // else by its path.
    if (handle != nullptr && may_open_directory()) subdirectory.handle = handle;
    subdirectories.push_back(std::move(subdirectory));
  }
  // The first on top: this process walks them in the Linux walk's order.
  for (size_t i = subdirectories.size(); i-- > 0;) queue_.push(std::move(subdirectories[i]));
}
