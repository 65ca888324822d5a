// The default drive, as the system keeps it (0 is A:).
// Part of the platform contract, which contract.h sets out whole.
#ifndef MORVELIN_PLATFORM_DRIVE_H
#define MORVELIN_PLATFORM_DRIVE_H

#include <stdint.h>

// The 0-based default drive.
uint16_t get_default_drive();

// Makes `drive` (0-based) the default drive when it names one; any other
// number leaves the default as it was. Returns the number of logical drives.
uint16_t select_default_drive(uint8_t drive);

// 0 when `drive` (0-based), which the system has just taken as the default,
// is not there after all: DOSBox takes an unmounted A: or B: as the default
// and then answers for it as for no drive. 1 for any other drive, even one
// that cannot tell its free space or whose root cannot be read.
int16_t drive_is_present(uint8_t drive);

// What a word of the command line names. Under DOS a word names a drive by
// its first byte, whatever follows. On a host a word in the form of a path
// names a directory, whose tree is walked as the drive that stands for it.
enum : int16_t {
  WORD_NAMES_NO_WALKABLE_DIRECTORY = -1,  // told on standard error, with why
  WORD_NAMES_DRIVE = 0,
  WORD_NAMES_DIRECTORY = 1,  // `*letter`: the drive that now stands for it
};
int16_t directory_drive_of(const char* word, uint8_t* letter);

// The directory that the drive `letter` (A to Z) stands for, as messages
// show it (what would steer a terminal shown as "?"); null for a drive that
// is a drive of its own.
const char* directory_of_drive(uint8_t letter);

#endif
