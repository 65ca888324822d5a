// What the detailed sections of the report need of every file, summed as
// the walk goes: the blocks each candidate block size would give the files,
// the files and bytes of each size class, and the space the files take now
// where the system tells it. A few additions a file; nothing kept a file.
#ifndef MORVELIN_SCAN_SIZE_PROFILE_H
#define MORVELIN_SCAN_SIZE_PROFILE_H

#include <stdint.h>

enum : uint16_t {
  FIRST_BLOCK_BITS = 9,  // the table starts at 512 bytes
  // Up to blocks of 2^32 bytes, past every allocation unit a drive gives.
  BLOCK_ROWS = 32 - FIRST_BLOCK_BITS + 1,
  // 0 bytes, then sizes of k bits, from 2^(k-1) to 2^k - 1, for k up to 64.
  SIZE_CLASSES = 65,
};

// A sum of 64-bit values that cannot wrap for any number of them: the high
// word counts the carries.
struct CarriedSum {
  uint64_t low;
  uint64_t high;
};

inline void carried_add(CarriedSum* sum, uint64_t value) {
  sum->low += value;
  sum->high += sum->low < value ? 1 : 0;
}

struct SizeProfile {
  bool enabled;  // the walk adds to it only when the report asks for it
  // Each file's size in blocks of 512 << row, rounded up, summed while it
  // is more than one block; from the row where it first takes one block
  // it is counted in single_block_from, since it takes one in every row
  // after that too.
  CarriedSum blocks[BLOCK_ROWS];
  uint64_t single_block_from[BLOCK_ROWS];
  uint64_t class_files[SIZE_CLASSES];
  CarriedSum class_bytes[SIZE_CLASSES];
  bool allocation_known;  // every file counted told the space it takes now
  CarriedSum allocated_bytes;
};

extern SizeProfile size_profile;

// The size class of a file of `size` bytes: the number of its bits.
uint16_t size_class_of(uint64_t size);

// Clears the sums and has the walk add to them.
void size_profile_start();

// Adds a file of `size` bytes that takes `allocated` bytes on the drive;
// `allocation_known` false when the system does not say.
void size_profile_add(uint64_t size, uint64_t allocated, bool allocation_known);

// Adds the sums of another part of the same walk to `into`, exactly: as if
// its files had been added to `into` one by one.
void size_profile_merge(SizeProfile* into, const SizeProfile& part);

#endif
