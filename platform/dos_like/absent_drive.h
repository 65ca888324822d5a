// How DOS answers for a letter that names no drive, when it has taken the
// letter as the default all the same: its free-space query gives no answer,
// and the search of its root fails with one of these codes.
#ifndef MORVELIN_PLATFORM_DOS_LIKE_ABSENT_DRIVE_H
#define MORVELIN_PLATFORM_DOS_LIKE_ABSENT_DRIVE_H

#include <stdint.h>

// "Path not found" or "invalid drive". A root that is there but empty
// answers "no more files", and an unreadable one its own error.
inline bool root_search_code_means_no_drive(uint16_t dos_code) { return dos_code == 3 || dos_code == 15; }

#endif
