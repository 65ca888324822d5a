// A directory's entries as the walk delivers them: names with what statx
// says of each, read in batches of getdents64.
#ifndef MORVELIN_PLATFORM_LINUX_DIRECTORY_LISTING_H
#define MORVELIN_PLATFORM_LINUX_DIRECTORY_LISTING_H

#include <stdint.h>
#include <sys/types.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "file_identity.h"

// An open directory, closed when the last of its users lets go of it: the
// walk, and the readers of its subdirectories, which open them relative to it.
class DirectoryHandle {
 public:
  explicit DirectoryHandle(int descriptor) : descriptor_(descriptor) { ++open_count_; }
  ~DirectoryHandle();
  DirectoryHandle(const DirectoryHandle&) = delete;
  DirectoryHandle& operator=(const DirectoryHandle&) = delete;
  int descriptor() const { return descriptor_; }
  // Handles open now, in all threads.
  static long open_count() { return open_count_.load(std::memory_order_relaxed); }

 private:
  int descriptor_;
  static std::atomic<long> open_count_;
};

struct DirectoryEntry {
  uint64_t size;
  // st_blocks times 512: what it takes on its filesystem now, where the
  // filesystem tells it (allocation_known). An entry that cannot be looked
  // up takes 0, as it counts 0 bytes.
  uint64_t allocated_bytes;
  FileIdentity identity;  // and its mount: another mount's root is a mount point
  uint32_t name_offset;  // into Listing::names, NUL-terminated there
  uint16_t name_length;  // without the NUL: at most NAME_MAX
  uint8_t listed_type;   // d_type, for an entry that cannot be looked up
  bool is_directory;
  bool has_other_links;  // a file with more than one hard link
  bool allocation_known;
  int lookup_error;      // errno of a failed look-up: counted by its listed type
};
// The reading ahead holds tens of thousands of them: every byte an entry
// grows by is that many times over in memory, and in the caches.
static_assert(sizeof(DirectoryEntry) <= 56, "a directory entry grew");

struct Listing {
  std::vector<DirectoryEntry> entries;
  std::string names;
  bool at_end = false;  // no entries are left to read past these
  int error = 0;        // errno of a failed read
  const char* name_of(const DirectoryEntry& entry) const { return names.data() + entry.name_offset; }
};

// Opens the directory `name` below the open `directory` for reading,
// never through a symbolic link; -1 with errno set when it cannot.
int open_subdirectory(int directory, const char* name);

// Reads whole batches of names from `descriptor` into `listing` until its
// end, or until the listing holds `enough` entries; "." and ".." are left
// out. The entries have their names only, until they are looked up.
void read_names(int descriptor, Listing* listing, size_t enough);

// Looks up the entries of `listing` from `first` on; entries that vanished
// since their names were read are left out. One that is there and cannot be
// looked up keeps the type its directory listed it with: a directory that
// is counted and not entered, or a file of size 0.
void look_up_entries(int descriptor, Listing* listing, size_t first);

// Both: whole batches of entries, looked up.
void read_entries(int descriptor, Listing* listing, size_t enough);

// What statx tells of what `path` names below `directory` (with `flags`
// AT_EMPTY_PATH: of the open `directory` itself): who it is, and the mount
// it is reached through, and whether it is a directory. Symbolic links are
// never followed, nor automounters set off; `flags` may add
// AT_STATX_DONT_SYNC.
struct LookedUp {
  FileIdentity identity;
  bool is_directory;
};

// False, with errno set, when it cannot be looked up.
bool look_up(int directory, const char* path, int flags, LookedUp* found);

// Whether this kernel tells the look-ups mount IDs: asked once.
MountIds kernel_mount_ids();

#endif
