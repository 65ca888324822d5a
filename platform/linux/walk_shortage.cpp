#include "walk_shortage.h"

#include <errno.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <atomic>

#include "../hosted/progress_line.h"
#include "platform_config.h"  // PLATFORM_MESSAGE_PREFIX

namespace {

// Below the walk's own frames: the reading, the formatting, the output.
const size_t RESERVE = 256u << 10;
// A level's frames until one has been measured.
const size_t FIRST_GUESS_PER_LEVEL = 32u << 10;

// The walk's thread alone reads and writes these.
uintptr_t stack_low = 0;  // 0: not known, nothing is checked
uintptr_t root_frame = 0;

}  // namespace

void walk_stack_attach() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
  void* low = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attributes, &low, &size) == 0) stack_low = (uintptr_t)low;
  pthread_attr_destroy(&attributes);
}

void walk_stack_check(size_t depth) {
  if (stack_low == 0) return;
  const uintptr_t frame = (uintptr_t)__builtin_frame_address(0);
  if (depth == 0 || root_frame == 0) root_frame = frame;
  const size_t per_level = depth > 0 && root_frame > frame ? (root_frame - frame) / depth : FIRST_GUESS_PER_LEVEL;
  if (frame < stack_low || frame - stack_low < RESERVE + 2 * per_level) {
    walk_cannot_go_on("not enough stack for a tree this deep");
  }
}

void walk_cannot_go_on(int host_error) {
  walk_cannot_go_on(host_error == ENOMEM ? "not enough memory" : strerrordesc_np(host_error));
}

void walk_cannot_go_on(const char* reason) {
  // One thread tells; any other that runs short meanwhile waits for the end.
  static std::atomic_flag ending = ATOMIC_FLAG_INIT;
  if (ending.test_and_set()) {
    for (;;) pause();
  }
  progress_line_detach();
  fflush(stdout);
  fprintf(stderr, PLATFORM_MESSAGE_PREFIX "cannot go on: %s\n", reason != nullptr ? reason : "Unknown error");
  _exit(1);
}
