#include "link_owners.h"

#include "../../scan/scan_totals.h"
#include "wire.h"

namespace {

// Some 20 KB a message.
const size_t BATCH_FILES = 512;

}  // namespace

LinkOwners::LinkOwners(Mailbox& mailbox, Termination& termination)
    : mailbox_(mailbox), termination_(termination), batches_((size_t)mailbox.ranks()) {}

void LinkOwners::count(const FileIdentity& identity, uint64_t size, uint64_t allocated, bool allocation_known) {
  const LinkedFile file{identity, size, allocated, (uint8_t)allocation_known};
  const int owner = (int)(SameFileHash()(identity) % (size_t)mailbox_.ranks());
  if (owner == mailbox_.rank()) {
    count_owned(file);
    return;
  }
  batches_[(size_t)owner].push_back(file);
  if (batches_[(size_t)owner].size() >= BATCH_FILES) send_batch(owner);
}

void LinkOwners::send_all() {
  for (int owner = 0; owner < mailbox_.ranks(); ++owner) {
    if (!batches_[(size_t)owner].empty()) send_batch(owner);
  }
}

void LinkOwners::send_batch(int owner) {
  WireWriter wire;
  for (const LinkedFile& file : batches_[(size_t)owner]) wire.put(file);
  batches_[(size_t)owner].clear();
  termination_.counted_sent();
  mailbox_.send(owner, TAG_LINKS, wire.take());
}

void LinkOwners::received(const Message& message) {
  termination_.counted_received();
  WireReader wire(message.bytes);
  while (!wire.at_end()) count_owned(wire.get<LinkedFile>());
}

void LinkOwners::count_owned(const LinkedFile& file) {
  // Every link of a file has its size and blocks: the first one met counts.
  if (met_.insert(file.identity).second) scan_count_file(file.size, file.allocated, file.allocation_known != 0);
}
