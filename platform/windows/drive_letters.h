// The drive letters of a Windows host.
#ifndef MORVELIN_PLATFORM_WINDOWS_DRIVE_LETTERS_H
#define MORVELIN_PLATFORM_WINDOWS_DRIVE_LETTERS_H

#include <string>

enum : unsigned { DRIVE_LETTERS = 26 };

// "X:\" for the 0-based `drive`.
std::wstring drive_root(unsigned drive);

// Whether `drive` (0-based) names a drive with a root directory.
bool drive_exists(unsigned drive);

#endif
