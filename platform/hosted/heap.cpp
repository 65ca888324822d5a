// The formatter's scratch blocks come from the C library's heap.

#include <stdlib.h>

#include "../../platform/heap.h"

void* heap_allocate(uint16_t size) { return malloc(size); }

void heap_release(void* block) { free(block); }
