#include "directory_listing.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include "../../platform/find.h"

#ifndef MORVELIN_MOUNT_IDS_FROM_ENVIRONMENT
#define MORVELIN_MOUNT_IDS_FROM_ENVIRONMENT 0
#endif

std::atomic<long> DirectoryHandle::open_count_{0};

DirectoryHandle::~DirectoryHandle() {
  if (descriptor_ >= 0) close(descriptor_);
  --open_count_;
}

namespace {

const size_t BATCH_BYTES = 32 * 1024;
// Never a symbolic link followed, nor an automounter set off.
const int LOOK_UP_FLAGS = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT;
// The blocks are asked for always: statx fills them with the size in the
// same call whether or not the detailed report wants them.
const unsigned LOOK_UP_FIELDS = STATX_TYPE | STATX_INO | STATX_NLINK | STATX_SIZE | STATX_BLOCKS | STATX_MNT_ID;

// A filesystem (a FUSE one, say) may tell any number of blocks: one past
// 64 bits of bytes is held at the most rather than wrapped round.
uint64_t bytes_of_blocks(uint64_t blocks) { return blocks > UINT64_MAX / 512 ? UINT64_MAX : blocks * 512; }

FileIdentity identity_of(const struct statx& status, MountIds mount_ids) {
  // 0 where the kernel tells no mount IDs, as one before 5.8 leaves it.
  return FileIdentity{makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino,
                      mount_ids == MountIds::told ? status.stx_mnt_id : 0};
}

size_t power_of_two_at_least(size_t count) {
  size_t power = 1;
  while (power < count) power *= 2;
  return power;
}

}  // namespace

int open_subdirectory(int directory, const char* name) {
  return openat(directory, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

void read_names(int descriptor, Listing* listing, size_t enough) {
  alignas(8) static thread_local char batch[BATCH_BYTES];
  while (!listing->at_end && listing->entries.size() < enough) {
    const long count = syscall(SYS_getdents64, descriptor, batch, sizeof batch);
    if (count <= 0) {
      if (count < 0) listing->error = errno;
      listing->at_end = true;
      return;
    }
    // Room for what the batch holds, counted first: a listing stays in
    // memory until the walk is done with it, and the reading ahead holds
    // thousands of them.
    size_t batch_entries = 0;
    size_t batch_name_bytes = 0;
    for (long offset = 0; offset < count;) {
      const struct dirent64* entry = reinterpret_cast<const struct dirent64*>(batch + offset);
      offset += entry->d_reclen;
      if (is_dot_entry(entry->d_name)) continue;
      ++batch_entries;
      batch_name_bytes += strlen(entry->d_name) + 1;
    }
    // In powers of two: a directory read in many batches is not copied
    // whole for each of them, and listings come in few sizes. One thread
    // allocates a listing and another frees it, and malloc keeps what a
    // thread frees in that thread's cache by size: in every size there
    // is, the caches of all the threads would hold some, and a long walk
    // would peak higher than a short one.
    const size_t entries_needed = listing->entries.size() + batch_entries;
    if (entries_needed > listing->entries.capacity()) listing->entries.reserve(power_of_two_at_least(entries_needed));
    // A string takes one byte more than its capacity, for its NUL, and
    // holds 15 in itself.
    const size_t name_bytes_needed = listing->names.size() + batch_name_bytes;
    if (name_bytes_needed > listing->names.capacity()) {
      listing->names.reserve(power_of_two_at_least(std::max<size_t>(name_bytes_needed + 1, 32)) - 1);
    }
    for (long offset = 0; offset < count;) {
      const struct dirent64* entry = reinterpret_cast<const struct dirent64*>(batch + offset);
      offset += entry->d_reclen;
      if (is_dot_entry(entry->d_name)) continue;
      DirectoryEntry found = {};
      const size_t length = strlen(entry->d_name);
      found.name_offset = (uint32_t)listing->names.size();
      found.name_length = (uint16_t)length;
      found.listed_type = entry->d_type;
      listing->names.append(entry->d_name, length + 1);
      listing->entries.push_back(found);
    }
  }
}

void look_up_entries(int descriptor, Listing* listing, size_t first) {
  std::vector<DirectoryEntry>& entries = listing->entries;
  const MountIds mount_ids = kernel_mount_ids();
  size_t kept = first;
  for (size_t i = first; i < entries.size(); ++i) {
    DirectoryEntry found = entries[i];
    struct statx status;
    if (statx(descriptor, listing->name_of(found), LOOK_UP_FLAGS, LOOK_UP_FIELDS, &status) != 0) {
      // Gone since it was listed: it is not there to count.
      if (errno == ENOENT) continue;
      found.lookup_error = errno;
      found.is_directory = found.listed_type == DT_DIR;
      found.allocation_known = true;
      entries[kept++] = found;
      continue;
    }
    found.is_directory = S_ISDIR(status.stx_mode);
    found.size = found.is_directory ? 0 : status.stx_size;
    found.allocated_bytes = found.is_directory ? 0 : bytes_of_blocks(status.stx_blocks);
    found.allocation_known = (status.stx_mask & STATX_BLOCKS) != 0;
    found.identity = identity_of(status, mount_ids);
    found.has_other_links = !found.is_directory && status.stx_nlink > 1;
    entries[kept++] = found;
  }
  entries.resize(kept);
}

void read_entries(int descriptor, Listing* listing, size_t enough) {
  const size_t first = listing->entries.size();
  read_names(descriptor, listing, enough);
  look_up_entries(descriptor, listing, first);
}

bool look_up(int directory, const char* path, int flags, LookedUp* found) {
  struct statx status;
  if (statx(directory, path, LOOK_UP_FLAGS | flags, LOOK_UP_FIELDS, &status) != 0) return false;
  found->identity = identity_of(status, kernel_mount_ids());
  found->is_directory = S_ISDIR(status.stx_mode);
  return true;
}

MountIds kernel_mount_ids() {
  // Asked of the root, which is always there; a kernel that does not tell
  // mount IDs leaves the field out of what it says it filled.
  static const MountIds told = [] {
#if MORVELIN_MOUNT_IDS_FROM_ENVIRONMENT
    // A build with the tests may take this kernel for one that tells none,
    // so that the walk's rules for such a kernel are tested on any.
    const char* none = getenv("MORVELIN_TEST_NO_MOUNT_IDS");
    if (none != nullptr && strcmp(none, "1") == 0) return MountIds::untold;
#endif
    struct statx status;
    const bool tells = statx(AT_FDCWD, "/", LOOK_UP_FLAGS | AT_STATX_DONT_SYNC, STATX_MNT_ID, &status) == 0 &&
                       (status.stx_mask & STATX_MNT_ID) != 0;
    return tells ? MountIds::told : MountIds::untold;
  }();
  return told;
}
