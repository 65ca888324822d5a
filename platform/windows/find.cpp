// Find first and find next over a Windows drive, by the host's own listing
// of a directory opened by its handle, which tells each entry's allocation
// beside its size (a search by name, FindFirstFileExW, drops it). Each path
// is asked for with the \\?\ prefix, so that Windows neither cuts it at
// MAX_PATH nor drops a name's trailing dot or blank (the walk would read
// such a directory as its neighbour), and under the folder that the drive
// stands for when the command line named one. The host's attributes below
// 40h are DOS's own bits. A directory that is a reparse point (a junction, a
// symbolic link, a mount point) is counted as a directory and read as
// empty, so that the walk neither leaves the drive nor runs in a cycle.

#include <string.h>
#include "windows_api.h"

#include <memory>
#include <string>

#include "../../platform/errors.h"
#include "../../platform/find.h"
#include "folder_drive.h"
#include "host_errors.h"
#include "text_conversion.h"

namespace {

// Some dozens of entries a call even at their longest names (about 580
// bytes each). Every level of the walk keeps its directory's batch while it
// walks below it, 2,000 levels at the deepest, so a batch stays small.
const DWORD BATCH_BYTES = 16 * 1024;

struct DirectorySearch {
  HANDLE handle = INVALID_HANDLE_VALUE;  // none for a directory that reads as empty
  bool is_root = false;                  // a drive's root lists no "." or "..", as a search shows it
  // The entries listed last, and where the next one starts in them (none
  // when all are delivered).
  std::unique_ptr<uint64_t[]> batch;
  const FILE_FULL_DIR_INFO* next = nullptr;
  int dot_entries_left = 0;  // of a directory that reads as empty
  uint8_t attribute_mask = 0;
};

const uint8_t DOS_ATTRIBUTES = ATTRIBUTE_READ_ONLY | ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM | ATTRIBUTE_DIRECTORY |
                               ATTRIBUTE_ARCHIVE;

int16_t fail(int16_t number) {
  set_error_number(number);
  return -1;
}

void finish(DirectorySearch* search, FindRecord* record) {
  if (search->handle != INVALID_HANDLE_VALUE) CloseHandle(search->handle);
  delete search;
  record->search = nullptr;
}

// DOS leaves out a hidden, system or directory entry that the mask does not
// ask for.
bool fits_mask(uint8_t attribute, uint8_t mask) {
  return (attribute & (ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM | ATTRIBUTE_DIRECTORY) & ~mask) == 0;
}

bool is_dot_name(const FILE_FULL_DIR_INFO& entry) {
  const size_t length = entry.FileNameLength / sizeof(wchar_t);
  return entry.FileName[0] == L'.' && (length == 1 || (length == 2 && entry.FileName[1] == L'.'));
}

void fill_record(FindRecord* record, DWORD attributes, uint64_t size, uint64_t allocated, const wchar_t* name,
                 size_t name_length) {
  const uint8_t attribute = (uint8_t)(attributes & DOS_ATTRIBUTES);
  record->host_attributes = attributes;
  record->attribute = attribute;
  record->size = attribute & ATTRIBUTE_DIRECTORY ? 0 : size;
  record->allocated_bytes = attribute & ATTRIBUTE_DIRECTORY ? 0 : allocated;
  utf8_from_utf16_into(record->name, FIND_NAME_SIZE, name, name_length);
}

// Lists the next batch of the search's entries; the Windows error code
// when none is left or the listing fails, else 0.
DWORD list_batch(DirectorySearch* search) {
  if (!search->batch) search->batch.reset(new uint64_t[BATCH_BYTES / sizeof(uint64_t)]);
  search->next = nullptr;
  if (!GetFileInformationByHandleEx(search->handle, FileFullDirectoryInfo, search->batch.get(), BATCH_BYTES)) {
    return GetLastError();
  }
  search->next = reinterpret_cast<const FILE_FULL_DIR_INFO*>(search->batch.get());
  return 0;
}

// The entry at `next`, and `next` moved on past it.
const FILE_FULL_DIR_INFO& take_entry(DirectorySearch* search) {
  const FILE_FULL_DIR_INFO& entry = *search->next;
  search->next = entry.NextEntryOffset == 0
                     ? nullptr
                     : reinterpret_cast<const FILE_FULL_DIR_INFO*>(reinterpret_cast<const char*>(&entry) +
                                                                   entry.NextEntryOffset);
  return entry;
}

int16_t deliver_next(DirectorySearch* search, FindRecord* record) {
  record->search = search;
  if (search->handle == INVALID_HANDLE_VALUE) {
    if (search->dot_entries_left == 0 || !fits_mask(ATTRIBUTE_DIRECTORY, search->attribute_mask)) {
      finish(search, record);
      return fail(ERROR_NO_SUCH_FILE);
    }
    const wchar_t* dot = search->dot_entries_left-- == 2 ? L"." : L"..";
    fill_record(record, FILE_ATTRIBUTE_DIRECTORY, 0, 0, dot, wcslen(dot));
    return 0;
  }
  for (;;) {
    if (search->next == nullptr) {
      const DWORD code = list_batch(search);
      if (code != 0) {
        finish(search, record);
        return fail(error_number_from_windows(code));
      }
    }
    const FILE_FULL_DIR_INFO& entry = take_entry(search);
    if (search->is_root && is_dot_name(entry)) continue;
    if (!fits_mask((uint8_t)(entry.FileAttributes & DOS_ATTRIBUTES), search->attribute_mask)) continue;
    fill_record(record, entry.FileAttributes, (uint64_t)entry.EndOfFile.QuadPart,
                (uint64_t)entry.AllocationSize.QuadPart, entry.FileName, entry.FileNameLength / sizeof(wchar_t));
    return 0;
  }
}

}  // namespace

int16_t find_first(const char* pattern, uint8_t attribute_mask, const FindRecord* entered_from, FindRecord* record) {
  static const char ANY_NAME[] = "\\*.*";
  std::string directory = pattern;
  if (directory.size() < 3 + 3 || directory[1] != ':' || directory[2] != '\\' ||
      directory.compare(directory.size() - 4, 4, ANY_NAME) != 0) {
    return fail(ERROR_NO_SUCH_FILE);
  }
  const bool is_root = directory.size() == 3 + 3;
  std::unique_ptr<DirectorySearch> search(new DirectorySearch);
  search->attribute_mask = attribute_mask;

  // Read as empty, it lists only what every directory lists below a root.
  if (entered_from != nullptr && (entered_from->host_attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    search->dot_entries_left = 2;
    return deliver_next(search.release(), record);
  }

  // Opened with its trailing separator, as a directory alone can be: a
  // file put in its place fails as a search of it would.
  directory.resize(directory.size() - 3);
  const std::wstring path = host_path_of_walk_path(directory);
  search->is_root = is_root;
  search->handle = CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const DWORD code = search->handle == INVALID_HANDLE_VALUE ? GetLastError() : list_batch(search.get());
  if (code != 0) {
    if (search->handle != INVALID_HANDLE_VALUE) CloseHandle(search->handle);
    record->search = nullptr;
    // An empty root lists nothing at all: an empty drive. A root that is
    // not there is the drive's failure, no empty directory.
    if (is_root && code != ERROR_FILE_NOT_FOUND && code != ERROR_NO_MORE_FILES) return fail(host_error_number(code));
    return fail(error_number_from_windows(code));
  }
  return deliver_next(search.release(), record);
}

int16_t find_next(FindRecord* record) {
  DirectorySearch* search = static_cast<DirectorySearch*>(record->search);
  if (search == nullptr) return fail(ERROR_NO_SUCH_FILE);
  return deliver_next(search, record);
}

bool find_allocated_bytes(const FindRecord* record, uint64_t* bytes) {
  *bytes = record->allocated_bytes;
  return true;
}
