#include "scan_directory.h"

#include <string.h>

#include "../platform/console.h"
#include "../platform/contract.h"  // checked here, where every target compiles it
#include "../platform/errors.h"
#include "../platform/find.h"
#include "scan_totals.h"
#include "size_profile.h"
#include "unread_directories.h"

static const char SEARCH_ALL[] = "*.*";

// Read-only, hidden, system, directory and archive entries; no volume label.
static const uint8_t SEARCH_ATTRIBUTES = ATTRIBUTE_READ_ONLY | ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM |
                                         ATTRIBUTE_DIRECTORY | ATTRIBUTE_ARCHIVE;

// The length of `path` once it ends in the separator.
static size_t directory_length(const char* path, size_t length) {
  return length > 0 && path[length - 1] == PATH_SEPARATOR ? length : length + 1;
}

static void copy_as_directory(char* buffer, const char* path, size_t length) {
  memcpy(buffer, path, length);
  if (length == 0 || path[length - 1] != PATH_SEPARATOR) buffer[length++] = PATH_SEPARATOR;
  buffer[length] = '\0';
}

bool directory_path_fits(size_t prefix_length) { return prefix_length + sizeof SEARCH_ALL <= PATH_BUFFER_SIZE; }

bool subdirectory_path_fits(size_t prefix_length, size_t name_length) {
  return prefix_length + name_length < PATH_BUFFER_SIZE;
}

int16_t scan_directory(const char* path, const FindRecord* entered_from) {
  const size_t path_length = strlen(path);
  const size_t prefix_length = directory_length(path, path_length);
  // A directory too deep for the path buffers is left unread: its parent
  // has counted it already.
  if (!directory_path_fits(prefix_length)) {
    set_error_number(ERROR_PATH_TOO_LONG);
    note_unread_directory(path, 0, ERROR_PATH_TOO_LONG);
    return 0;
  }

  char pattern[PATH_BUFFER_SIZE];
  char subdirectory[PATH_BUFFER_SIZE];
  FindRecord record;
  uint16_t progress_column = 0;
  uint16_t progress_row = 0;

  copy_as_directory(pattern, path, path_length);
  if (!scan_totals.quiet) {
    console_write_from_line_start(pattern);
    console_clear_to_end_of_line();
    progress_column = console_cursor_column();
    progress_row = console_cursor_row();
  }
  memcpy(pattern + prefix_length, SEARCH_ALL, sizeof SEARCH_ALL);

  int16_t status = find_first(pattern, SEARCH_ATTRIBUTES, entered_from, &record);
  if (status == 0) {
    do {
      if (is_dot_entry(record.name)) {
        ++scan_totals.directory_count;
      } else if (record.attribute & ATTRIBUTE_DIRECTORY) {
        ++scan_totals.directory_count;
        const size_t name_length = strlen(record.name);
        if (subdirectory_path_fits(prefix_length, name_length)) {
          copy_as_directory(subdirectory, path, path_length);
          memcpy(subdirectory + prefix_length, record.name, name_length + 1);
          scan_directory(subdirectory, &record);
        } else {
          note_unread_directory(path, record.name, ERROR_PATH_TOO_LONG);
        }
      } else {
        uint64_t allocated = 0;
        const bool known = size_profile.enabled && find_allocated_bytes(&record, &allocated);
        scan_count_file(record.size, allocated, known);
        if (!scan_totals.quiet) {
          console_move_cursor(progress_column, progress_row);
          console_write(record.name);
        }
      }
    } while (find_next(&record) == 0);
  }

  // Every search ends in "no more files" when it was read to its end; a
  // directory with nothing in it, or gone by now, fails the same way.
  if (error_number() != ERROR_NO_SUCH_FILE) note_unread_directory(path, 0, error_number());
  if (status == -1 && error_number() == ERROR_NO_SUCH_FILE) status = 0;
  return status == -1 ? 0 : 1;
}
