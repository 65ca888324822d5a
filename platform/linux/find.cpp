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
#include <unistd.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "../../platform/errors.h"
#include "../../platform/find.h"
#include "directory_cursor.h"
#include "directory_listing.h"
#include "drive_boundary.h"
#include "host_drives.h"
#include "host_errors.h"
#include "open_by_components.h"
#include "walk_shortage.h"

namespace {

struct DirectorySearch {
  // Its entries, and the subdirectory it gave last.
  DirectoryCursor directory;
  FileIdentity identity{};  // of its directory
  std::string path;  // as the walk names it, such as C:/usr/lib or C:/
  DriveBoundary boundary;  // of the drive being walked
  uint8_t attribute_mask = 0;
  int dot_entries_left = 0;
  // How the search ends once its entries are delivered.
  int16_t end_error = ERROR_NO_SUCH_FILE;
};

// The searches open now, from the drive's root down; the walk continues
// only the deepest and starts a new one only below it.
std::vector<DirectorySearch*> open_searches;
// Who the directories of the open searches are, in the same order: side
// by side, so that looking for a loop below a deep search is one pass over
// them, not a visit to every search.
std::vector<FileIdentity> open_identities;
std::unordered_set<FileIdentity, SameFileHash, SameFile> linked_files_met;

int16_t fail(int16_t number) {
  set_error_number(number);
  return -1;
}

// Whether `directory` is that of an open search.
bool is_open_above(const FileIdentity& directory) {
  for (const FileIdentity& open : open_identities) {
    if (is_same_file(open, directory)) return true;
  }
  return false;
}

// The name of `directory` (C:/a/b) in its parent.
const char* name_in_parent(const std::string& directory) { return directory.c_str() + directory.rfind('/') + 1; }

// Who the directory open on `descriptor` lies in, as its ".." tells; none
// ({}) when that cannot be looked up.
FileIdentity parent_of(int descriptor) {
  LookedUp parent{};
  return look_up(descriptor, "..", 0, &parent) ? parent.identity : FileIdentity{};
}

// How the search of a directory read as empty for `reason` ends: quietly
// where the drive ends, told where the walk met a directory open above.
int16_t end_error_of(UnreadReason reason) {
  return reason == UnreadReason::open_above ? (int16_t)ERROR_FILESYSTEM_LOOP : (int16_t)ERROR_NO_SUCH_FILE;
}

void finish(DirectorySearch* search) {
  for (size_t i = open_searches.size(); i-- > 0;) {
    if (open_searches[i] == search) {
      open_searches.erase(open_searches.begin() + (long)i);
      open_identities.erase(open_identities.begin() + (long)i);
      break;
    }
  }
  delete search;
}

void fill_record(FindRecord* record, uint8_t attribute, uint64_t size, const char* name, size_t length) {
  record->attribute = attribute;
  record->size = size;
  record->allocated_bytes = 0;
  record->allocation_known = false;
  memcpy(record->name, name, length);
  record->name[length] = '\0';
}

int16_t deliver_next(DirectorySearch* search, FindRecord* record) {
  record->search = search;
  if (search->dot_entries_left > 0) {
    const bool dot = search->dot_entries_left-- == 2;
    fill_record(record, ATTRIBUTE_DIRECTORY, 0, dot ? "." : "..", dot ? 1 : 2);
    return 0;
  }
  DirectoryCursor& directory = search->directory;
  while (const DirectoryEntry* entry = directory.next()) {
    if (entry->is_directory) {
      if (!(search->attribute_mask & ATTRIBUTE_DIRECTORY)) continue;
      fill_record(record, ATTRIBUTE_DIRECTORY, 0, directory.name_of(*entry), entry->name_length);
      return 0;
    }
    if (entry->has_other_links && !linked_files_met.insert(entry->identity).second) continue;
    fill_record(record, ATTRIBUTE_ARCHIVE, entry->size, directory.name_of(*entry), entry->name_length);
    record->allocated_bytes = entry->allocated_bytes;
    record->allocation_known = entry->allocation_known;
    return 0;
  }
  const int read_error = directory.read_error();
  const int16_t end_error = search->end_error;
  finish(search);
  record->search = nullptr;
  return fail(read_error != 0 ? error_number_from_errno(read_error) : end_error);
}

void stop_reading_ahead() {
  std::vector<DirectoryCursor*> open;
  for (DirectorySearch* search : open_searches) open.push_back(&search->directory);
  DirectoryCursor::stop_reading_ahead(open);
}

// The walk keeps a directory open for each level it is deep. Short of
// descriptors, it closes the highest one it can close and keep all its
// entries of. False when none is left to close.
bool park_one_search() {
  for (DirectorySearch* search : open_searches) {
    if (search->directory.park()) return true;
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

// Starts delivering the entries of the search's directory, `identity`.
int16_t begin(std::unique_ptr<DirectorySearch> search, const FileIdentity& identity, FindRecord* record) {
  search->identity = identity;
  open_searches.push_back(search.get());
  open_identities.push_back(identity);
  return deliver_next(search.release(), record);
}

// Starts the search of a directory the walk opened itself on `descriptor`,
// met in the directory `parent` (null where the walk knows none: its ".."
// tells then).
// A drive's root that cannot be had is the drive's failure, even where a
// subdirectory that is not there would read as empty.
int16_t begin_opened(std::unique_ptr<DirectorySearch> search, int descriptor, bool is_root, const FileIdentity* parent,
                     const HostDrive& drive, FindRecord* record) {
  const auto failure = [is_root](int error) {
    return fail(is_root ? host_error_number(error) : error_number_from_errno(error));
  };
  if (descriptor < 0) return failure(errno);
  LookedUp opened;
  if (!look_up(descriptor, "", AT_EMPTY_PATH, &opened)) {
    const int error = errno;
    close(descriptor);
    return failure(error);
  }
  // Where the walk starts, here the drive's root, its mount is the drive's.
  if (is_root || open_searches.empty()) search->boundary = boundary_of(opened.identity, drive.root);
  if (is_root) {
    search->directory.open_root(descriptor, opened.identity, search->boundary);
    return begin(std::move(search), opened.identity, record);
  }
  const FileIdentity met_in = parent != nullptr ? *parent : parent_of(descriptor);
  const UnreadReason reason =
      unread_reason(search->boundary, met_in, name_in_parent(search->path), opened.identity, is_open_above);
  if (reason != UnreadReason::none) {
    close(descriptor);
    search->end_error = end_error_of(reason);
  } else {
    search->directory.open_read_by_walk(descriptor);
  }
  return begin(std::move(search), opened.identity, record);
}

// Enters the subdirectory that the search of `parent` delivered last. Its
// look-up in the listing tells whether it is walked at all; then the
// reading ahead hands it over, or the walk opens it itself.
int16_t enter(DirectorySearch* parent, std::unique_ptr<DirectorySearch> search, const HostDrive& drive,
              FindRecord* record) {
  DirectoryCursor& above = parent->directory;
  const DirectoryEntry& given = above.given_last();
  // Listed and not looked up: counted, and not walked.
  if (given.lookup_error != 0) return fail(error_number_from_errno(given.lookup_error));
  search->boundary = parent->boundary;
  const FileIdentity identity = given.identity;
  const UnreadReason reason =
      unread_reason(search->boundary, parent->identity, above.name_of(given), identity, is_open_above);
  if (reason != UnreadReason::none) {
    search->end_error = end_error_of(reason);
    return begin(std::move(search), identity, record);
  }
  int open_error = 0;
  if (above.enter_read_ahead(&search->directory, &open_error)) {
    if (open_error != 0) return fail(error_number_from_errno(open_error));
    return begin(std::move(search), identity, record);
  }
  const int descriptor = open_for_walk(
      [&] { return above.is_open() ? above.open_given_last() : open_by_components(drive, search->path); });
  return begin_opened(std::move(search), descriptor, false, &parent->identity, drive, record);
}

}  // namespace

int16_t find_first(const char* pattern, uint8_t attribute_mask, const FindRecord* entered_from, FindRecord* record) {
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
  search->path = std::move(directory);
  search->attribute_mask = attribute_mask;
  search->dot_entries_left = is_root ? 0 : 2;

  // The walk enters what the deepest search delivered last; anything else
  // is opened by its path.
  DirectorySearch* parent = entered_from != nullptr ? static_cast<DirectorySearch*>(entered_from->search) : nullptr;
  if (!is_root && parent != nullptr && !open_searches.empty() && parent == open_searches.back() &&
      parent->directory.gave_directory_last()) {
    return enter(parent, std::move(search), drive, record);
  }
  if (!is_root && !open_searches.empty()) search->boundary = open_searches.front()->boundary;
  const int descriptor =
      open_for_walk([&] { return is_root ? open_drive_root(drive) : open_by_components(drive, search->path); });
  return begin_opened(std::move(search), descriptor, is_root, nullptr, drive, record);
}

int16_t find_next(FindRecord* record) {
  DirectorySearch* search = static_cast<DirectorySearch*>(record->search);
  if (search == nullptr) return fail(ERROR_NO_SUCH_FILE);
  return deliver_next(search, record);
}

// A hard link met again is never delivered, so its blocks count once.
bool find_allocated_bytes(const FindRecord* record, uint64_t* bytes) {
  *bytes = record->allocated_bytes;
  return record->allocation_known;
}
