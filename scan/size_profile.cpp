#include "size_profile.h"

SizeProfile size_profile;

uint16_t size_class_of(uint64_t size) {
  uint16_t bits = 0;
  while (size != 0) {
    size >>= 1;
    ++bits;
  }
  return bits;
}

void size_profile_start() {
  size_profile = SizeProfile{};
  size_profile.enabled = true;
  size_profile.allocation_known = true;
}

static void carried_add_sum(CarriedSum* sum, const CarriedSum& part) {
  carried_add(sum, part.low);
  sum->high += part.high;
}

void size_profile_merge(SizeProfile* into, const SizeProfile& part) {
  for (uint16_t row = 0; row < BLOCK_ROWS; ++row) {
    carried_add_sum(&into->blocks[row], part.blocks[row]);
    into->single_block_from[row] += part.single_block_from[row];
  }
  for (uint16_t size_class = 0; size_class < SIZE_CLASSES; ++size_class) {
    into->class_files[size_class] += part.class_files[size_class];
    carried_add_sum(&into->class_bytes[size_class], part.class_bytes[size_class]);
  }
  into->allocation_known = into->allocation_known && part.allocation_known;
  carried_add_sum(&into->allocated_bytes, part.allocated_bytes);
}

void size_profile_add(uint64_t size, uint64_t allocated, bool allocation_known) {
  const uint16_t size_class = size_class_of(size);
  ++size_profile.class_files[size_class];
  carried_add(&size_profile.class_bytes[size_class], size);
  if (allocation_known) {
    carried_add(&size_profile.allocated_bytes, allocated);
  } else {
    size_profile.allocation_known = false;
  }
  if (size == 0) return;
  // Blocks of each size in turn, each row's from the one before: a size
  // rounded up to blocks of B, rounded up again to blocks of 2B, is the
  // size rounded up to blocks of 2B. Most files take one block soon.
  uint64_t blocks = (size >> FIRST_BLOCK_BITS) + ((size & ((1u << FIRST_BLOCK_BITS) - 1)) != 0 ? 1 : 0);
  uint16_t row = 0;
  for (; row < BLOCK_ROWS && blocks > 1; ++row) {
    carried_add(&size_profile.blocks[row], blocks);
    blocks = (blocks >> 1) + (blocks & 1);
  }
  if (row < BLOCK_ROWS) ++size_profile.single_block_from[row];
}
