// What the simulated DOS machine defines for the system: DOS's own record
// layout, path form and character set.
#ifndef MORVELIN_PLATFORM_SIM_PLATFORM_CONFIG_H
#define MORVELIN_PLATFORM_SIM_PLATFORM_CONFIG_H

#include <stdint.h>

#include "../common/startup_section.h"

#define PATH_SEPARATOR '\\'
#define PATH_BUFFER_SIZE 66
#define PLUS_MINUS_TEXT "\xF1"  // code page 437

// The 43-byte record that DOS find first/next write at the transfer address.
struct __attribute__((packed)) FindRecord {
  uint8_t search_state[21];
  uint8_t attribute;
  uint16_t time;
  uint16_t date;
  uint32_t size;
  char name[13];
};

static_assert(sizeof(FindRecord) == 43, "FindRecord is the 43-byte DOS record");

#endif
