// The name part of a program's path, for the usage text.
// Part of the platform contract, which contract.h sets out whole.
#ifndef MORVELIN_PLATFORM_PATH_NAME_H
#define MORVELIN_PLATFORM_PATH_NAME_H

#include <stdint.h>

enum : uint16_t { PROGRAM_NAME_LENGTH = 8 };

// Writes into `name` (room for PROGRAM_NAME_LENGTH characters and the NUL)
// the last component of `path` without its extension, cut to its first
// PROGRAM_NAME_LENGTH characters; empty for "." and "..".
void path_name_part(const char* path, char name[PROGRAM_NAME_LENGTH + 1]);

#endif
