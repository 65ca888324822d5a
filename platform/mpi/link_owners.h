// Files of more than one link, counted once in the whole walk: each file's
// identity has one owner among the processes, chosen by a hash of it, and
// the owner counts it the first time it hears of it. What a process meets
// of others' files goes to their owners in batches.
#ifndef MORVELIN_PLATFORM_MPI_LINK_OWNERS_H
#define MORVELIN_PLATFORM_MPI_LINK_OWNERS_H

#include <stdint.h>

#include <unordered_set>
#include <vector>

#include "file_identity.h"
#include "mailbox.h"
#include "termination.h"

class LinkOwners {
 public:
  LinkOwners(Mailbox& mailbox, Termination& termination);

  // A file of several links, of `size` bytes that take `allocated`
  // (`allocation_known` as scan_count_file takes it).
  void count(const FileIdentity& identity, uint64_t size, uint64_t allocated, bool allocation_known);
  // Sends every batch that holds any file: before this process goes idle.
  void send_all();
  void received(const Message& message);

 private:
  struct LinkedFile {
    FileIdentity identity;
    uint64_t size;
    uint64_t allocated;
    uint8_t allocation_known;
  };
  void count_owned(const LinkedFile& file);
  void send_batch(int owner);

  Mailbox& mailbox_;
  Termination& termination_;
  std::vector<std::vector<LinkedFile>> batches_;  // by owner
  std::unordered_set<FileIdentity, SameFileHash, SameFile> met_;
};

#endif
