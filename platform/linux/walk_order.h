// Keys that sort as the walk meets directories. The walk enters the
// directories of a drive in pre-order: a directory before everything below
// it, and everything below an entry before the entries after it. A
// directory's place is the path of entry indices from the root down to it;
// its key encodes that path so that comparing two keys byte by byte orders
// them as the walk does. Each index is encoded on its own, self-delimiting
// and in order (1, 2 or 5 bytes by size), so a key is a prefix of the keys
// of the directories below it.
#ifndef MORVELIN_PLATFORM_LINUX_WALK_ORDER_H
#define MORVELIN_PLATFORM_LINUX_WALK_ORDER_H

#include <stdint.h>

#include <string>

void append_walk_step(std::string* key, uint32_t index);

// The first 16 bytes of a key, as two numbers that order as the bytes do;
// a key with the same head as another compares on its remaining bytes.
struct WalkKeyHead {
  uint64_t high = 0;
  uint64_t low = 0;
};
WalkKeyHead walk_key_head(const std::string& key);

inline bool walk_key_before(const WalkKeyHead& a, const std::string& a_key, const WalkKeyHead& b,
                            const std::string& b_key) {
  if (a.high != b.high) return a.high < b.high;
  if (a.low != b.low) return a.low < b.low;
  return a_key < b_key;
}

#endif
