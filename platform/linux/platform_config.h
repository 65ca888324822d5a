// What the Linux host defines for the system: paths as long as the kernel
// takes them, names up to NAME_MAX, UTF-8 text.
#ifndef MORVELIN_PLATFORM_LINUX_PLATFORM_CONFIG_H
#define MORVELIN_PLATFORM_LINUX_PLATFORM_CONFIG_H

#include <limits.h>
#include <stdint.h>

#include "../hosted/startup.h"

#define PATH_SEPARATOR '/'
#define PATH_BUFFER_SIZE PATH_MAX
#define PLUS_MINUS_TEXT "\xC2\xB1"
// The report may be written as one JSON document for scripts instead.
#define PLATFORM_WRITES_DOCUMENTS 1
// The host's habits: "morvelin: " before each message, which ends in a line
// feed as the report does, and no bell; one drive or directory a run.
#define PLATFORM_KEEPS_DOS_FORMS 0
// The program whose processes walk a drive together (platform/mpi/) is
// built on this host's definitions, with its own name and its own walk.
#ifndef HOST_PROGRAM_NAME
#define HOST_PROGRAM_NAME "morvelin"
#endif
#ifndef PLATFORM_MESSAGE_PREFIX
#define PLATFORM_MESSAGE_PREFIX HOST_PROGRAM_NAME ": "
#endif
#ifndef PLATFORM_WALKS_ELSEWHERE
#define PLATFORM_WALKS_ELSEWHERE 0
#endif

struct FindRecord {
  void* search;  // the directory search this record continues
  uint64_t size;
  uint64_t allocated_bytes;  // of a file, where allocation_known
  uint8_t attribute;
  bool allocation_known;
  char name[NAME_MAX + 1];
};

#endif
