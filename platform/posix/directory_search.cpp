// Find first and find next over the host's directories, read as DOS would
// deliver them: "." and ".." first below the root, directories with
// attribute 10h, everything else an ordinary file with its own size. The
// walk stays on the drive's filesystem, never follows a symbolic link, never
// enters a directory already open above it, and counts a hard-linked file
// once.

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "../../platform/errors.h"
#include "../../platform/find.h"
#include "host_drives.h"
#include "host_errors.h"

namespace {

const size_t READ_BUFFER_SIZE = 16 * 1024;
const int OPEN_DIRECTORY = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

struct FileIdentityHash {
  size_t operator()(const FileIdentity& identity) const {
    return std::hash<uint64_t>()(((uint64_t)identity.device << 40) ^ (uint64_t)identity.inode);
  }
};

struct DirectorySearch {
  int descriptor;  // -1 for a directory that reads as empty
  FileIdentity identity;
  std::string path;  // as the walk names it, such as C:/usr/lib or C:/
  uint8_t attribute_mask;
  int dot_entries_left;
  std::vector<char> buffer;
  size_t filled;
  size_t offset;
  // The subdirectory delivered last, which the walk enters next.
  std::string subdirectory;
  FileIdentity subdirectory_identity;
};

// The searches open now, from the drive's root down; the walk continues
// only the deepest and starts a new one only below it.
std::vector<DirectorySearch*> open_searches;
std::unordered_set<FileIdentity, FileIdentityHash> linked_files_met;
std::vector<std::vector<char>> spare_buffers;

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

void finish(DirectorySearch* search) {
  if (search->descriptor >= 0) close(search->descriptor);
  if (!search->buffer.empty()) spare_buffers.push_back(std::move(search->buffer));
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

// The next entry of the directory as the kernel lists it, or null at its
// end; -1 in `read_error` when reading failed.
const struct dirent64* next_directory_entry(DirectorySearch* search, int* read_error) {
  if (search->descriptor < 0) return nullptr;
  if (search->offset >= search->filled) {
    if (search->buffer.empty()) {
      if (!spare_buffers.empty()) {
        search->buffer = std::move(spare_buffers.back());
        spare_buffers.pop_back();
      } else {
        search->buffer.resize(READ_BUFFER_SIZE);
      }
    }
    const long count = syscall(SYS_getdents64, search->descriptor, search->buffer.data(), search->buffer.size());
    if (count < 0) *read_error = errno;
    if (count <= 0) return nullptr;
    search->filled = (size_t)count;
    search->offset = 0;
  }
  const struct dirent64* entry = reinterpret_cast<const struct dirent64*>(search->buffer.data() + search->offset);
  search->offset += entry->d_reclen;
  return entry;
}

int16_t deliver_next(DirectorySearch* search, FindRecord* record) {
  record->search = search;
  if (search->dot_entries_left > 0) {
    fill_record(record, ATTRIBUTE_DIRECTORY, 0, search->dot_entries_left-- == 2 ? "." : "..");
    return 0;
  }
  int read_error = 0;
  while (const struct dirent64* entry = next_directory_entry(search, &read_error)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    struct stat status;
    // An entry gone since the listing, or one that cannot be looked at, is
    // not delivered.
    if (fstatat(search->descriptor, name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const FileIdentity identity{status.st_dev, status.st_ino};
    if (S_ISDIR(status.st_mode)) {
      if (!(search->attribute_mask & ATTRIBUTE_DIRECTORY)) continue;
      search->subdirectory = name;
      search->subdirectory_identity = identity;
      fill_record(record, ATTRIBUTE_DIRECTORY, 0, name);
      return 0;
    }
    if (status.st_nlink > 1 && !linked_files_met.insert(identity).second) continue;
    fill_record(record, ATTRIBUTE_ARCHIVE, status.st_size > 0 ? (uint64_t)status.st_size : 0, name);
    return 0;
  }
  finish(search);
  record->search = nullptr;
  return fail(read_error != 0 ? error_number_from_errno(read_error) : (int16_t)ERROR_NO_SUCH_FILE);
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

}  // namespace

int16_t find_first(const char* pattern, uint8_t attribute_mask, FindRecord* record) {
  static const char SEARCH_ALL[] = "/*.*";
  std::string directory = pattern;
  const int drive_index = (directory[0] & ~0x20) - 'A';
  if (directory.size() < 3 + 3 || directory[1] != ':' || directory[2] != '/' || drive_index < 0 ||
      drive_index >= DRIVE_LETTERS || !host_drives().drives[drive_index].present ||
      directory.compare(directory.size() - 4, 4, SEARCH_ALL) != 0) {
    return fail(ERROR_NO_SUCH_FILE);
  }
  HostDrive& drive = host_drives().drives[drive_index];
  directory.resize(directory.size() - 3);                  // C:/usr/lib/ or C:/
  if (directory.size() > 3) directory.pop_back();          // C:/usr/lib
  const bool is_root = directory.size() == 3;

  DirectorySearch* parent = open_searches.empty() ? nullptr : open_searches.back();
  const size_t separator = directory.rfind('/');
  const std::string parent_path = directory.substr(0, separator == 2 ? 3 : separator);
  const std::string name = directory.substr(separator + 1);
  const bool entering_subdirectory =
      !is_root && parent != nullptr && parent->descriptor >= 0 && parent->path == parent_path && parent->subdirectory == name;

  // A mount point or a directory open above reads as empty; when the walk
  // enters the subdirectory just listed, its identity is known unopened.
  bool reads_as_empty = false;
  FileIdentity identity{};
  int descriptor = -1;
  if (entering_subdirectory) {
    identity = parent->subdirectory_identity;
    reads_as_empty = (drive.device_known && identity.device != drive.device) || is_open_above(identity);
    if (!reads_as_empty) descriptor = openat(parent->descriptor, name.c_str(), OPEN_DIRECTORY);
  } else if (is_root) {
    descriptor = open(drive.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } else {
    descriptor = open_by_components(drive, directory);
  }
  if (!reads_as_empty) {
    if (descriptor < 0) return fail(error_number_from_errno(errno));
    struct stat status;
    if (fstat(descriptor, &status) != 0) {
      const int saved = errno;
      close(descriptor);
      return fail(error_number_from_errno(saved));
    }
    identity = FileIdentity{status.st_dev, status.st_ino};
    if (is_root) {
      drive.device = status.st_dev;
      drive.device_known = true;
    }
    if (!is_root && ((drive.device_known && identity.device != drive.device) || is_open_above(identity))) {
      close(descriptor);
      descriptor = -1;
      reads_as_empty = true;
    }
  }

  DirectorySearch* search = new DirectorySearch{};
  search->descriptor = descriptor;
  search->identity = identity;
  search->path = directory;
  search->attribute_mask = attribute_mask;
  search->dot_entries_left = is_root ? 0 : 2;
  open_searches.push_back(search);
  return deliver_next(search, record);
}

int16_t find_next(FindRecord* record) {
  DirectorySearch* search = static_cast<DirectorySearch*>(record->search);
  if (search == nullptr) return fail(ERROR_NO_SUCH_FILE);
  return deliver_next(search, record);
}
