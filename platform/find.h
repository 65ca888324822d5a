// Directory search, one open search per FindRecord.
// Part of the platform contract, which contract.h sets out whole.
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
// first into `record`. `entered_from` is the record of the search that
// delivered that directory last, when the walk enters it from there, and
// null otherwise (a drive's root): a platform may open the directory
// relative to the one it lies in. Returns 0, or -1 with the error number set.
int16_t find_first(const char* pattern, uint8_t attribute_mask, const FindRecord* entered_from, FindRecord* record);

// The entries "." and ".." that the search of every subdirectory yields.
inline bool is_dot_entry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The bytes that the file now in `record` takes on its drive, where the
// system tells them (sparse and compressed files take less than their size,
// most take more); false where it tells sizes alone, as DOS does.
bool find_allocated_bytes(const FindRecord* record, uint64_t* bytes);

// Puts the next entry of the search that `record` holds into it. Returns 0,
// or -1 with the error number set when none is left or the search fails.
int16_t find_next(FindRecord* record);

#endif
