// The walk of a directory and everything below it, depth-first and in the
// order the directory search delivers the entries.
#ifndef MORVELIN_SCAN_SCAN_DIRECTORY_H
#define MORVELIN_SCAN_SCAN_DIRECTORY_H

#include <stddef.h>
#include <stdint.h>

#include "../platform/find.h"

// Adds what lies at and below `path` (a full directory path, ending in the
// separator only for a root) to scan_totals, and to size_profile when it is
// enabled, notes each directory it cannot read in full in
// unread_directories, and keeps the progress line.
// `entered_from` is the record of the parent's search that delivered it, or
// null for the walk's first directory. Returns 1 when the directory could
// be read or is empty, 0 when its search failed otherwise, the error number
// then telling why.
int16_t scan_directory(const char* path, const FindRecord* entered_from = nullptr);

// Whether the walk searches a directory whose path, with the separator at
// its end, is `prefix_length` bytes long: a deeper one is left out as too
// long for the path buffers (ERROR_PATH_TOO_LONG, noted by its own path).
bool directory_path_fits(size_t prefix_length);

// Whether the walk goes into the subdirectory `name_length` bytes long of
// such a directory: one whose path would not fit is left out by its parent
// (noted by the parent's path and its name).
bool subdirectory_path_fits(size_t prefix_length, size_t name_length);

#endif
