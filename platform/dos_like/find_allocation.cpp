// DOS's find record tells a file's size and not the clusters it takes.

#include "../find.h"

bool find_allocated_bytes(const FindRecord*, uint64_t*) { return false; }
