#include "parallel_directory_operations.h"

#define FUSE_USE_VERSION 312

#include <fuse_lowlevel.h>
#include <linux/fuse.h>
#include <string.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace {

// The kernel sends its INIT first and waits for its answer before it sends
// anything else, so one request's identity is all there is to remember.
std::atomic<bool> init_seen(false);
std::atomic<uint64_t> init_unique(0);
std::atomic<bool> parallel_offered(false);

ssize_t read_request(int descriptor, void* buffer, size_t size, void*) {
  const ssize_t count = read(descriptor, buffer, size);
  if (!init_seen && count >= (ssize_t)(sizeof(fuse_in_header) + sizeof(fuse_init_in))) {
    fuse_in_header header;
    memcpy(&header, buffer, sizeof header);
    if (header.opcode == FUSE_INIT) {
      fuse_init_in offer;
      memcpy(&offer, static_cast<const char*>(buffer) + sizeof header, sizeof offer);
      parallel_offered = (offer.flags & FUSE_PARALLEL_DIROPS) != 0;
      init_unique = header.unique;
      init_seen = true;
    }
  }
  return count;
}

ssize_t write_answer(int descriptor, struct iovec* parts, int count, void*) {
  if (init_seen && parallel_offered && count >= 2 && parts[0].iov_len >= sizeof(fuse_out_header) &&
      parts[1].iov_len >= offsetof(fuse_init_out, flags) + sizeof(uint32_t)) {
    fuse_out_header header;
    memcpy(&header, parts[0].iov_base, sizeof header);
    if (header.unique == init_unique && header.error == 0) {
      uint32_t flags = 0;
      char* answer = static_cast<char*>(parts[1].iov_base);
      memcpy(&flags, answer + offsetof(fuse_init_out, flags), sizeof flags);
      flags |= FUSE_PARALLEL_DIROPS;
      memcpy(answer + offsetof(fuse_init_out, flags), &flags, sizeof flags);
      parallel_offered = false;  // once
    }
  }
  return writev(descriptor, parts, count);
}

}  // namespace

bool allow_parallel_directory_operations(struct fuse_session* session) {
  struct fuse_custom_io hook;
  memset(&hook, 0, sizeof hook);
  hook.read = read_request;
  hook.writev = write_answer;
  // The descriptor stays the mounted device's; cloned ones (one a thread)
  // come through the same hook.
  return fuse_session_custom_io(session, &hook, fuse_session_fd(session)) == 0;
}
