// What the simulated DOS machine defines for the system: DOS's own record
// layout, path form and character set.
#ifndef MORVELIN_PLATFORM_SIM_PLATFORM_CONFIG_H
#define MORVELIN_PLATFORM_SIM_PLATFORM_CONFIG_H

#include <stdint.h>

#include "../dos_like/dos_find_record.h"
#include "../hosted/startup.h"

#define PATH_SEPARATOR '\\'
// DOS's longest path name, its NUL included: find first takes a search
// pattern of up to 79 characters, so a directory whose path has up to 75 is
// listed, and a longer one is not: DOS cannot list it either.
#define PATH_BUFFER_SIZE 80
#define PLUS_MINUS_TEXT "\xF1"  // code page 437

#endif
