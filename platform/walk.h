// A drive walked by the platform, where PLATFORM_WALKS_ELSEWHERE is 1: many
// processes walk it together, each a share of its directories, and the
// core reports what they found as it reports its own walk.
// Part of the platform contract, which contract.h sets out whole.
#ifndef MORVELIN_PLATFORM_WALK_H
#define MORVELIN_PLATFORM_WALK_H

#include <stdint.h>

#include "platform_config.h"

#if PLATFORM_WALKS_ELSEWHERE
// Walks the drive whose root is `root_path` ("X:" and the separator) and
// leaves in scan_totals, size_profile (when enabled) and
// unread_directories what scan_directory(root_path) would have left there,
// as exactly and in the same order; keeps its own progress line. Returns
// scan_directory's status: 1, or 0 with the error number set when the root
// cannot be searched.
int16_t walk_drive_elsewhere(const char* root_path);
#endif

#endif
