// A small pool of blocks for the number formatter's scratch text, which
// takes one block and gives it back within the same call.

#include "../../platform/heap.h"

namespace {

// The digits of the widest number the formatter writes, 78, a sign and the
// NUL: the formatter asks for no more (numfmt/format_grouped.cpp).
const uint16_t BLOCK_SIZE = HEAP_BLOCK_SIZE;
const uint16_t BLOCK_COUNT = 4;

struct Block {
  char bytes[BLOCK_SIZE];
};

Block pool[BLOCK_COUNT];
bool taken[BLOCK_COUNT];

}  // namespace

void* heap_allocate(uint16_t size) {
  if (size > BLOCK_SIZE) return 0;
  for (uint16_t i = 0; i < BLOCK_COUNT; ++i) {
    if (!taken[i]) {
      taken[i] = true;
      return pool[i].bytes;
    }
  }
  return 0;
}

void heap_release(void* block) {
  for (uint16_t i = 0; i < BLOCK_COUNT; ++i) {
    if (block == pool[i].bytes) taken[i] = false;
  }
}
