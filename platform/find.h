// Directory search, one open search per FindRecord.
#ifndef MORVELIN_PLATFORM_FIND_H
#define MORVELIN_PLATFORM_FIND_H

#include <stdint.h>

#include "platform_config.h"  // FindRecord, PATH_SEPARATOR, PATH_BUFFER_SIZE

enum : uint8_t {
  ATTRIBUTE_READ_ONLY = 0x01,
  ATTRIBUTE_HIDDEN = 0x02,
  ATTRIBUTE_SYSTEM = 0x04,
  ATTRIBUTE_VOLUME_LABEL = 0x08,
  ATTRIBUTE_DIRECTORY = 0x10,
  ATTRIBUTE_ARCHIVE = 0x20,
};

// Starts a search for the entries matching `pattern` (a directory path, the
// separator and "*.*") whose attributes fit `attribute_mask`, and puts the
// first into `record`. Returns 0, or -1 with the error number set.
int16_t find_first(const char* pattern, uint8_t attribute_mask, FindRecord* record);

// Puts the next entry of the search that `record` holds into it. Returns 0,
// or -1 with the error number set when none is left or the search fails.
int16_t find_next(FindRecord* record);

#endif
