// What the simulated DOS machine defines for the system: DOS's own record
// layout, path form and character set.
#ifndef MORVELIN_PLATFORM_SIM_PLATFORM_CONFIG_H
#define MORVELIN_PLATFORM_SIM_PLATFORM_CONFIG_H

#include <stdint.h>

#include "../dos_like/dos_find_record.h"
#include "../dos_like/dos_paths.h"
#include "../hosted/startup.h"

// As under DOS: no document for scripts, and /J is no switch.
#define PLATFORM_WRITES_DOCUMENTS 0
#define PLATFORM_KEEPS_DOS_FORMS 1
#define PLATFORM_WALKS_ELSEWHERE 0  // the core walks the drive here
#define PLATFORM_MESSAGE_PREFIX ""

#endif
