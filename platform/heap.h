// Heap blocks for the number formatter's scratch text.
// Part of the platform contract, which contract.h sets out whole.
#ifndef MORVELIN_PLATFORM_HEAP_H
#define MORVELIN_PLATFORM_HEAP_H

#include <stdint.h>

// The largest block every heap serves: the DOS program's pool holds blocks
// of this size and no larger.
const uint16_t HEAP_BLOCK_SIZE = 80;

// A block of at least `size` bytes, or null when the heap has none.
void* heap_allocate(uint16_t size);
void heap_release(void* block);

#endif
