// Find first and find next over the host's directories, read as DOS would
// deliver them: "." and ".." first below the root, directories with
// attribute 10h, everything else an ordinary file with its own size. The
// walk stays on the drive's filesystem, never follows a symbolic link, never
// enters a directory already open above it, and counts a hard-linked file
// once.

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "../../platform/errors.h"
#include "../../platform/find.h"
#include "directory_listing.h"
#include "host_drives.h"
#include "host_errors.h"
#include "read_ahead.h"
#include "walk_shortage.h"

namespace {

const int OPEN_DIRECTORY = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct DirectorySearch {
  std::shared_ptr<DirectoryHandle> handle;  // null for a directory that reads as empty
  std::shared_ptr<ReadAheadJob> job;        // when it was read ahead
  FileIdentity identity;
  std::string path;  // as the walk names it, such as C:/usr/lib or C:/
  uint8_t attribute_mask;
  int dot_entries_left;
  // Read to its end and closed, for want of descriptors: its subdirectories
  // are opened by their paths.
  bool parked = false;
  DriveBoundary boundary;  // of the drive being walked
  std::unique_ptr<Listing> listing;
  size_t position = 0;
  bool first_entries = true;  // the listing holds the entries the job read ahead
  // The subdirectory delivered last, which the walk enters next.
  std::string subdirectory;
  FileIdentity subdirectory_identity;
  uint64_t subdirectory_mount = 0;
  int subdirectory_lookup_error = 0;
  std::shared_ptr<ReadAheadJob> subdirectory_job;
};

// The searches open now, from the drive's root down; the walk continues
// only the deepest and starts a new one only below it.
std::vector<DirectorySearch*> open_searches;
std::unordered_set<FileIdentity, FileIdentityHash> linked_files_met;

int16_t fail(int16_t number) {
  set_error_number(number);
  return -1;
}

bool is_open_above(const FileIdentity& identity) {
  for (const DirectorySearch* search : open_searches) {
    if (search->identity == identity) return true;
  }
  return false;
}

// A directory that is the root of another filesystem or mount, or that is
// open above (a bind mount's cycle), is not walked into.
bool reads_as_empty(const DriveBoundary& boundary, const FileIdentity& identity, uint64_t mount) {
  return !boundary.contains(identity.device, mount) || is_open_above(identity);
}

// The walk did not enter the subdirectory delivered last (its path was too
// long): what was read ahead below it is called off.
void pass_by_subdirectory(DirectorySearch* search) {
  if (search->subdirectory_job != nullptr && !read_ahead_was_taken(*search->subdirectory_job)) {
    read_ahead_pass_by(std::move(search->subdirectory_job));
  }
  search->subdirectory_job.reset();
}

void finish(DirectorySearch* search) {
  if (search->job != nullptr) {
    pass_by_subdirectory(search);
    read_ahead_release(std::move(search->job), std::move(search->listing));
  }
  for (size_t i = open_searches.size(); i-- > 0;) {
    if (open_searches[i] == search) {
      open_searches.erase(open_searches.begin() + (long)i);
      break;
    }
  }
  delete search;
}

void fill_record(FindRecord* record, uint8_t attribute, uint64_t size, const char* name) {
  record->attribute = attribute;
  record->size = size;
  const size_t length = strnlen(name, NAME_MAX);
  memcpy(record->name, name, length);
  record->name[length] = '\0';
}

int16_t deliver_next(DirectorySearch* search, FindRecord* record) {
  record->search = search;
  if (search->dot_entries_left > 0) {
    fill_record(record, ATTRIBUTE_DIRECTORY, 0, search->dot_entries_left-- == 2 ? "." : "..");
    return 0;
  }
  Listing* listing = search->listing.get();
  for (;;) {
    if (search->position >= listing->entries.size()) {
      if (listing->at_end || search->handle == nullptr) break;
      if (search->job != nullptr) {
        // The next segment of a directory read ahead.
        std::shared_ptr<ReadAheadJob> next = search->job->next_segment;
        read_ahead_take(next);
        pass_by_subdirectory(search);
        read_ahead_release(std::move(search->job), std::move(search->listing));
        search->listing = std::move(next->listing);
        search->job = std::move(next);
        search->position = 0;
        listing = search->listing.get();
        continue;
      }
      // On through the directory, one batch at a time.
      listing->entries.clear();
      listing->names.clear();
      search->position = 0;
      search->first_entries = false;
      read_entries(search->handle->descriptor(), listing, 1);
      continue;
    }
    const size_t index = search->position++;
    const DirectoryEntry& entry = listing->entries[index];
    if (entry.is_directory) {
      if (!(search->attribute_mask & ATTRIBUTE_DIRECTORY)) continue;
      search->subdirectory = listing->name_of(entry);
      search->subdirectory_identity = entry.identity;
      search->subdirectory_mount = entry.mount;
      search->subdirectory_lookup_error = entry.lookup_error;
      pass_by_subdirectory(search);
      // Taken out of the parent's job, so that it goes, and closes its
      // directory, as soon as the walk is done with it.
      search->subdirectory_job =
          search->first_entries && search->job != nullptr && index < search->job->subdirectories.size()
              ? std::move(search->job->subdirectories[index])
              : nullptr;
      fill_record(record, ATTRIBUTE_DIRECTORY, 0, listing->name_of(entry));
      return 0;
    }
    if (entry.has_other_links && !linked_files_met.insert(entry.identity).second) continue;
    fill_record(record, ATTRIBUTE_ARCHIVE, entry.size, listing->name_of(entry));
    return 0;
  }
  const int read_error = listing->error;
  finish(search);
  record->search = nullptr;
  return fail(read_error != 0 ? error_number_from_errno(read_error) : (int16_t)ERROR_NO_SUCH_FILE);
}

// The host's path of `directory` (C:/a/b).
std::string host_path(const HostDrive& drive, const std::string& directory) {
  return (drive.root == "/" ? "" : drive.root) + directory.substr(2);
}

// Opens `directory` (C:/a/b) from the drive's root one component at a
// time, so that no symbolic link on the way is followed.
int open_by_components(const HostDrive& drive, const std::string& directory) {
  int descriptor = open(drive.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  size_t start = 3;
  while (descriptor >= 0 && start < directory.size()) {
    size_t end = directory.find('/', start);
    if (end == std::string::npos) end = directory.size();
    const std::string component = directory.substr(start, end - start);
    const int next = component.empty() ? -1 : openat(descriptor, component.c_str(), OPEN_DIRECTORY);
    const int saved = errno;
    close(descriptor);
    errno = component.empty() ? ENOENT : saved;
    descriptor = next;
    start = end + 1;
  }
  return descriptor;
}

void stop_reading_ahead() {
  std::vector<ReadAheadJob*> walked;
  for (DirectorySearch* search : open_searches) {
    if (search->job != nullptr) walked.push_back(search->job.get());
    pass_by_subdirectory(search);
  }
  read_ahead_stop(walked);
}

// The walk keeps a directory open for each level it is deep. Short of
// descriptors, it closes the highest one whose entries are all in memory,
// reading the rest of them first where it reads the directory itself; a
// directory read ahead qualifies once its last segment is taken and no
// worker reads any more. False when none is left to close.
bool park_one_search() {
  for (DirectorySearch* search : open_searches) {
    if (search->handle == nullptr || search->parked) continue;
    if (search->job != nullptr) {
      if (!search->listing->at_end || search->job->next_segment != nullptr || !read_ahead_idle()) continue;
      search->job->handle.reset();
    } else {
      read_entries(search->handle->descriptor(), search->listing.get(), SIZE_MAX);
    }
    search->handle.reset();
    search->parked = true;
    return true;
  }
  return false;
}

// Opens a directory the way `open_directory` does. Short of descriptors or
// memory, the reading ahead gives back what it holds, and then the walk
// what it can of its own. The walk cannot leave a directory out for want
// of either: it ends instead.
template <class OpenDirectory>
int open_for_walk(OpenDirectory open_directory) {
  int descriptor = open_directory();
  if (descriptor < 0 && is_shortage(errno)) {
    stop_reading_ahead();
    while ((descriptor = open_directory()) < 0 && is_shortage(errno)) {
      const int shortage = errno;
      if (!park_one_search()) walk_cannot_go_on(shortage);
    }
  }
  return descriptor;
}

// Starts the search of an opened directory, or of one that reads as empty.
int16_t begin(DirectorySearch* search, FindRecord* record) {
  if (search->listing == nullptr) {
    search->listing.reset(new Listing);
    search->listing->at_end = search->handle == nullptr;
    search->first_entries = false;
  }
  open_searches.push_back(search);
  return deliver_next(search, record);
}

}  // namespace

int16_t find_first(const char* pattern, uint8_t attribute_mask, const FindRecord*, FindRecord* record) {
  static const char SEARCH_ALL[] = "/*.*";
  std::string directory = pattern;
  const int drive_index = (directory[0] & ~0x20) - 'A';
  if (directory.size() < 3 + 3 || directory[1] != ':' || directory[2] != '/' ||
      directory.compare(directory.size() - 4, 4, SEARCH_ALL) != 0) {
    return fail(ERROR_NO_SUCH_FILE);
  }
  if (drive_index < 0 || drive_index >= DRIVE_LETTERS || !host_drives().drives[drive_index].present) {
    return fail(ERROR_NO_SUCH_DEVICE);
  }
  const HostDrive& drive = host_drives().drives[drive_index];
  directory.resize(directory.size() - 3);          // C:/usr/lib/ or C:/
  if (directory.size() > 3) directory.pop_back();  // C:/usr/lib
  const bool is_root = directory.size() == 3;
  walk_stack_check(is_root ? 0 : open_searches.size());

  std::unique_ptr<DirectorySearch> search(new DirectorySearch);
  search->path = directory;
  search->attribute_mask = attribute_mask;
  search->dot_entries_left = is_root ? 0 : 2;

  DirectorySearch* parent = open_searches.empty() ? nullptr : open_searches.back();
  const size_t separator = directory.rfind('/');
  const std::string parent_path = directory.substr(0, separator == 2 ? 3 : separator);
  const bool entering_subdirectory = !is_root && parent != nullptr && (parent->handle != nullptr || parent->parked) &&
                                     parent->path == parent_path && parent->subdirectory == directory.substr(separator + 1);

  if (entering_subdirectory) {
    // Its directory listed it and it could not be looked up: counted, and
    // not walked.
    if (parent->subdirectory_lookup_error != 0) return fail(error_number_from_errno(parent->subdirectory_lookup_error));
    // Its identity is known from the listing: a mount point or a directory
    // open above reads as empty without being opened.
    search->boundary = parent->boundary;
    search->identity = parent->subdirectory_identity;
    if (reads_as_empty(search->boundary, search->identity, parent->subdirectory_mount) ||
        (!search->boundary.mount_known && is_listed_mount_point(host_path(drive, directory)))) {
      return begin(search.release(), record);
    }
    std::shared_ptr<ReadAheadJob> job = read_ahead_enabled() ? parent->subdirectory_job : nullptr;
    if (job != nullptr) {
      read_ahead_take(job);
      // A worker that was short of descriptors or memory says nothing of
      // the directory: the walk opens it itself.
      if (job->error == 0 || !is_shortage(job->error)) {
        if (job->error != 0) return fail(error_number_from_errno(job->error));
        search->identity = job->identity;
        search->handle = job->handle;
        search->listing = std::move(job->listing);
        search->job = std::move(job);
        return begin(search.release(), record);
      }
    }
  } else if (!is_root && !open_searches.empty()) {
    search->boundary = open_searches.front()->boundary;
  }

  const int descriptor = open_for_walk([&] {
    return entering_subdirectory && parent->handle != nullptr
               ? openat(parent->handle->descriptor(), parent->subdirectory.c_str(), OPEN_DIRECTORY)
           : is_root ? open(drive.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                     : open_by_components(drive, directory);
  });
  // A drive's root that cannot be opened is the drive's failure, even where
  // a subdirectory that is not there would read as empty.
  if (descriptor < 0) return fail(is_root ? host_error_number(errno) : error_number_from_errno(errno));
  search->handle = std::make_shared<DirectoryHandle>(descriptor);
  LookedUp opened;
  if (!look_up(descriptor, "", AT_EMPTY_PATH, &opened)) {
    return fail(is_root ? host_error_number(errno) : error_number_from_errno(errno));
  }
  search->identity = opened.identity;
  // Where the walk starts, here the drive's root, its mount is the drive's.
  if (is_root || open_searches.empty()) search->boundary = boundary_of(opened);
  if (is_root && read_ahead_enabled()) {
    search->job = read_ahead_root(search->handle, search->identity, search->boundary);
    search->listing = std::move(search->job->listing);
  }
  if (!is_root && reads_as_empty(search->boundary, search->identity, opened.mount)) search->handle.reset();
  return begin(search.release(), record);
}

int16_t find_next(FindRecord* record) {
  DirectorySearch* search = static_cast<DirectorySearch*>(record->search);
  if (search == nullptr) return fail(ERROR_NO_SUCH_FILE);
  return deliver_next(search, record);
}
