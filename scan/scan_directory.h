// The walk of a directory and everything below it, depth-first and in the
// order the directory search delivers the entries.
#ifndef MORVELIN_SCAN_SCAN_DIRECTORY_H
#define MORVELIN_SCAN_SCAN_DIRECTORY_H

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

#endif
