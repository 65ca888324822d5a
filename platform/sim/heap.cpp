// Heap blocks from the host, as many as the machine's description allows.

#include "../../platform/heap.h"

#include <stdlib.h>

#include "sim_machine.h"

void* heap_allocate(uint16_t size) {
  SimMachine& machine = sim_machine();
  if (machine.heap_limited) {
    if (machine.heap_blocks_left == 0) return 0;
    --machine.heap_blocks_left;
  }
  return malloc(size);
}

void heap_release(void* block) { free(block); }
