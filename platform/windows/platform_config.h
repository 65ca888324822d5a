// What the Windows host defines for the system: paths and names in UTF-8
// (the host's own UTF-16 converted at the edges), the backslash separator.
#ifndef MORVELIN_PLATFORM_WINDOWS_PLATFORM_CONFIG_H
#define MORVELIN_PLATFORM_WINDOWS_PLATFORM_CONFIG_H

#include <stdint.h>

#include "../hosted/startup.h"

#define PATH_SEPARATOR '\\'
// Windows takes paths of up to 32,767 UTF-16 units, some 98K as UTF-8: too
// much for the two path buffers the walk keeps on the stack at every level.
// 4096 bytes is the Linux program's limit too, so both read the same tree
// alike; a directory whose path is longer is counted and not read.
#define PATH_BUFFER_SIZE 4096
#define PLUS_MINUS_TEXT "\xC2\xB1"  // UTF-8: the output converts it for the console or the code page
// The report may be written as one JSON document for scripts instead.
#define PLATFORM_WRITES_DOCUMENTS 1
// The host's habits: "MORVELIN: " before each message, which ends in a line
// feed as the report does, and no bell; one drive or folder a run.
#define PLATFORM_KEEPS_DOS_FORMS 0
#define PLATFORM_WALKS_ELSEWHERE 0  // the core walks the drive here
#define PLATFORM_MESSAGE_PREFIX "MORVELIN: "

// The longest name, 255 UTF-16 units, takes at most three bytes a unit in
// UTF-8 (a surrogate pair, two units, takes four).
enum : unsigned { FIND_NAME_SIZE = 255 * 3 + 1 };

struct FindRecord {
  void* search;  // the directory search this record continues
  uint64_t size;
  uint64_t allocated_bytes;  // of a file: the clusters it takes
  uint32_t host_attributes;  // Windows' own, of the entry delivered last
  uint8_t attribute;
  char name[FIND_NAME_SIZE];
};

#endif
