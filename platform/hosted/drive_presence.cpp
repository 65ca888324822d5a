// A host's drive letters come from its own table of drives, which holds
// only drives that are there.

#include "../../platform/drive.h"

int16_t drive_is_present(uint8_t) { return 1; }
