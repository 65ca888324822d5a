#include "walk_thread.h"

#include <pthread.h>
#include <stddef.h>

#include <algorithm>

#include "../../platform/entry.h"
#include "address_space.h"
#include "walk_shortage.h"

namespace {

// Each level of the walk keeps two path buffers of PATH_MAX bytes, and a
// path of PATH_MAX bytes can hold some 2,048 levels; with room to spare for
// builds that check memory, whose frames are larger. Only what the walk
// uses is ever touched, but all of it counts against a limit on the address
// space: under one, the walk takes less, and ends with a message should a
// tree be deeper than that holds.
const size_t WALK_STACK_SIZE = 256u << 20;
const size_t LEAST_WALK_STACK_SIZE = 1u << 20;

struct EntryCall {
  int argument_count;
  char** arguments;
  int16_t status;
};

void* run_entry(void* context) {
  walk_stack_attach();
  EntryCall* call = static_cast<EntryCall*>(context);
  call->status = morvelin_main((int16_t)call->argument_count, call->arguments);
  return nullptr;
}

}  // namespace

int16_t run_entry_on_walk_thread(int argument_count, char** arguments) {
  EntryCall call{argument_count, arguments, 1};
  // Half of a limited address space, at most: the rest is for reading.
  const size_t limit = address_space_limit();
  size_t size = limit != 0 ? std::min(WALK_STACK_SIZE, std::max(limit / 2, LEAST_WALK_STACK_SIZE)) : WALK_STACK_SIZE;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  for (;; size /= 2) {
    pthread_t walker;
    pthread_attr_setstacksize(&attributes, size);
    if (pthread_create(&walker, &attributes, run_entry, &call) == 0) {
      pthread_join(walker, nullptr);
      break;
    }
    if (size / 2 < LEAST_WALK_STACK_SIZE) {
      run_entry(&call);
      break;
    }
  }
  pthread_attr_destroy(&attributes);
  return call.status;
}
