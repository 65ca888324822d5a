// Find first and find next over a Windows drive, by the host's own search:
// each path is asked for with the \\?\ prefix, so that Windows neither cuts
// it at MAX_PATH nor drops a name's trailing dot or blank (the walk would
// read such a directory as its neighbour). The host's attributes below 40h
// are DOS's own bits. A directory that is a reparse point (a junction, a
// symbolic link, a mount point) is counted as a directory and read as
// empty, so that the walk neither leaves the drive nor runs in a cycle.

#include <string.h>
#include "windows_api.h"

#include <memory>
#include <string>

#include "../../platform/errors.h"
#include "../../platform/find.h"
#include "host_errors.h"
#include "text_conversion.h"

namespace {

struct DirectorySearch {
  HANDLE handle = INVALID_HANDLE_VALUE;  // none for a directory that reads as empty
  WIN32_FIND_DATAW found{};
  bool found_waiting = false;  // `found` is the first entry, not delivered yet
  int dot_entries_left = 0;    // of a directory that reads as empty
  uint8_t attribute_mask = 0;
};

const uint8_t DOS_ATTRIBUTES = ATTRIBUTE_READ_ONLY | ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM | ATTRIBUTE_DIRECTORY |
                               ATTRIBUTE_ARCHIVE;

int16_t fail(int16_t number) {
  set_error_number(number);
  return -1;
}

void finish(DirectorySearch* search, FindRecord* record) {
  if (search->handle != INVALID_HANDLE_VALUE) FindClose(search->handle);
  delete search;
  record->search = nullptr;
}

// DOS leaves out a hidden, system or directory entry that the mask does not
// ask for.
bool fits_mask(uint8_t attribute, uint8_t mask) {
  return (attribute & (ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM | ATTRIBUTE_DIRECTORY) & ~mask) == 0;
}

void fill_record(FindRecord* record, const WIN32_FIND_DATAW& found) {
  const uint8_t attribute = (uint8_t)(found.dwFileAttributes & DOS_ATTRIBUTES);
  record->host_attributes = found.dwFileAttributes;
  record->attribute = attribute;
  record->size = attribute & ATTRIBUTE_DIRECTORY
                     ? 0
                     : ((uint64_t)found.nFileSizeHigh << 32) | found.nFileSizeLow;
  utf8_from_utf16_into(record->name, FIND_NAME_SIZE, found.cFileName, wcsnlen(found.cFileName, MAX_PATH));
}

int16_t deliver_next(DirectorySearch* search, FindRecord* record) {
  record->search = search;
  if (search->handle == INVALID_HANDLE_VALUE) {
    if (search->dot_entries_left == 0 || !fits_mask(ATTRIBUTE_DIRECTORY, search->attribute_mask)) {
      finish(search, record);
      return fail(ERROR_NO_SUCH_FILE);
    }
    WIN32_FIND_DATAW dot{};
    dot.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    wcscpy(dot.cFileName, search->dot_entries_left-- == 2 ? L"." : L"..");
    fill_record(record, dot);
    return 0;
  }
  for (;;) {
    if (!search->found_waiting && !FindNextFileW(search->handle, &search->found)) {
      const DWORD code = GetLastError();
      finish(search, record);
      return fail(error_number_from_windows(code));
    }
    search->found_waiting = false;
    if (!fits_mask((uint8_t)(search->found.dwFileAttributes & DOS_ATTRIBUTES), search->attribute_mask)) continue;
    fill_record(record, search->found);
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

  // "*.*" is Windows' "*" too; asked for with the prefix, it is "*" alone.
  directory.resize(directory.size() - 3);
  const std::wstring path = L"\\\\?\\" + utf16_from_utf8(directory) + L"*";
  search->handle = FindFirstFileExW(path.c_str(), FindExInfoBasic, &search->found, FindExSearchNameMatch, nullptr,
                                    FIND_FIRST_EX_LARGE_FETCH);
  if (search->handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    record->search = nullptr;
    // An empty root lists nothing at all: an empty drive. A root that is
    // not there is the drive's failure, no empty directory.
    if (is_root && code != ERROR_FILE_NOT_FOUND && code != ERROR_NO_MORE_FILES) return fail(host_error_number(code));
    return fail(error_number_from_windows(code));
  }
  search->found_waiting = true;
  return deliver_next(search.release(), record);
}

int16_t find_next(FindRecord* record) {
  DirectorySearch* search = static_cast<DirectorySearch*>(record->search);
  if (search == nullptr) return fail(ERROR_NO_SUCH_FILE);
  return deliver_next(search, record);
}

bool find_allocated_bytes(const FindRecord*, uint64_t*) { return false; }
