#include "walk_order.h"

void append_walk_step(std::string* key, uint32_t index) {
  if (index < 0x80) {
    key->push_back((char)index);
  } else if (index < 0x4000) {
    key->push_back((char)(0x80 | (index >> 8)));
    key->push_back((char)(index & 0xFF));
  } else {
    key->push_back((char)0xC0);
    for (int shift = 24; shift >= 0; shift -= 8) key->push_back((char)((index >> shift) & 0xFF));
  }
}

WalkKeyHead walk_key_head(const std::string& key) {
  WalkKeyHead head;
  for (size_t i = 0; i < 16; ++i) {
    const uint64_t byte = i < key.size() ? (unsigned char)key[i] : 0;
    if (i < 8) {
      head.high |= byte << (8 * (7 - i));
    } else {
      head.low |= byte << (8 * (15 - i));
    }
  }
  return head;
}
