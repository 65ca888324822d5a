// The directories whose entries the walk could not count in full: one whose
// search failed, ended early on an error, or that the platform read as
// empty for a loop, and one too deep for the path buffers. The report tells
// the first few by path and reason, and how many more there were; a run
// that left any out ends with its own exit status. A directory that was
// gone when the walk came to it, and a mount point, are no such loss.
#ifndef MORVELIN_SCAN_UNREAD_DIRECTORIES_H
#define MORVELIN_SCAN_UNREAD_DIRECTORIES_H

#include <stdint.h>

#include "../platform/find.h"

enum : uint16_t { UNREAD_DIRECTORIES_KEPT = 10 };

struct UnreadDirectory {
  char path[PATH_BUFFER_SIZE + sizeof(FindRecord::name)];  // a directory's path and one more name
  int16_t error;  // why, as an error number
};

struct UnreadDirectories {
  uint64_t count;
  UnreadDirectory kept[UNREAD_DIRECTORIES_KEPT];  // the first `count` of them, up to the limit
};

extern UnreadDirectories unread_directories;

// How many of `unread` are kept by path and reason.
inline uint16_t unread_directories_kept(const UnreadDirectories& unread) {
  return unread.count < UNREAD_DIRECTORIES_KEPT ? (uint16_t)unread.count : (uint16_t)UNREAD_DIRECTORIES_KEPT;
}

// Notes that `directory`, or its entry `name` when that is not null, could
// not be read in full, for the error number `error`.
void note_unread_directory(const char* directory, const char* name, int16_t error);

#endif
