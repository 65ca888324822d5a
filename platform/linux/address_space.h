// The process's address space, when a limit (ulimit -v) bounds it: the
// walk's stack, the malloc arenas and the reading ahead are fitted to it.
#ifndef MORVELIN_PLATFORM_LINUX_ADDRESS_SPACE_H
#define MORVELIN_PLATFORM_LINUX_ADDRESS_SPACE_H

#include <stddef.h>

// The limit in bytes, or 0 when there is none.
size_t address_space_limit();

// What of it the process holds now, or 0 when that cannot be told.
size_t address_space_in_use();

#endif
