// The 43-byte record that DOS find first and find next write at the disk
// transfer address.
#ifndef MORVELIN_PLATFORM_DOS_LIKE_DOS_FIND_RECORD_H
#define MORVELIN_PLATFORM_DOS_LIKE_DOS_FIND_RECORD_H

#include <stdint.h>

struct __attribute__((packed)) FindRecord {
  uint8_t search_state[21];  // DOS's own, handed back to find next
  uint8_t attribute;
  uint16_t time;
  uint16_t date;
  uint32_t size;
  char name[13];  // 8.3, NUL-terminated
};

static_assert(sizeof(FindRecord) == 43, "FindRecord is the 43-byte DOS record");

#endif
