#include "stealing.h"

#include <algorithm>

#include "wire.h"

namespace {

// A message of work holds at most this many items, or this many bytes
// past its last item.
const size_t MOST_ITEMS_GIVEN = 256;
const size_t MOST_BYTES_GIVEN = 1u << 20;
// After a refusal a process waits before it asks again, twice as long
// after each further one, up to the longest wait: idle processes that find
// nothing leave the processors to the busy ones.
const std::chrono::microseconds LONGEST_WAIT{200};
const std::chrono::microseconds FIRST_WAIT{10};

}  // namespace

Stealing::Stealing(Mailbox& mailbox, WorkQueue& queue, Termination& termination)
    : mailbox_(mailbox), queue_(queue), termination_(termination), random_(0x9E3779B9u ^ (unsigned)mailbox.rank()) {}

bool Stealing::ask() {
  if (asking_ || mailbox_.ranks() < 2) return false;
  if (std::chrono::steady_clock::now() < next_ask_) return false;
  int victim = (int)(random_() % (unsigned)(mailbox_.ranks() - 1));
  if (victim >= mailbox_.rank()) ++victim;
  mailbox_.send(victim, TAG_STEAL_REQUEST, {});
  asking_ = true;
  return true;
}

void Stealing::request_arrived(int thief) {
  // One item alone is kept: handed on, a chain of directories would go
  // from process to process, each opening it anew from the root.
  const size_t given = queue_.givable() / 2;
  if (given == 0) {
    mailbox_.send(thief, TAG_NO_WORK, {});
    return;
  }
  WireWriter wire;
  size_t count = 0;
  for (WorkItem& item : queue_.take_oldest(std::min(given, MOST_ITEMS_GIVEN))) {
    if (count > 0 && wire.size() > MOST_BYTES_GIVEN) {
      // What does not fit stays here after all, the newest of them last.
      queue_.push(std::move(item));
      continue;
    }
    write_work_item(&wire, item);
    ++count;
  }
  termination_.counted_sent();
  mailbox_.send(thief, TAG_WORK, wire.take());
}

void Stealing::work_arrived(const Message& message) {
  termination_.counted_received();
  asking_ = false;
  wait_ = std::chrono::microseconds(0);
  WireReader wire(message.bytes);
  // Oldest first: the newest, taken first here, is the last.
  while (!wire.at_end()) queue_.push(read_work_item(&wire));
}

void Stealing::refusal_arrived() {
  asking_ = false;
  wait_ = wait_.count() == 0 ? FIRST_WAIT : std::min(wait_ * 2, LONGEST_WAIT);
  next_ask_ = std::chrono::steady_clock::now() + wait_;
}
