// Work stealing: a process with nothing to do asks another, chosen at
// random, for work, one request at a time, and waits a little longer after
// each refusal; the one asked gives half of what it may give, the oldest
// first, or refuses.
#ifndef MORVELIN_PLATFORM_MPI_STEALING_H
#define MORVELIN_PLATFORM_MPI_STEALING_H

#include <chrono>
#include <random>

#include "mailbox.h"
#include "termination.h"
#include "work_queue.h"

class Stealing {
 public:
  Stealing(Mailbox& mailbox, WorkQueue& queue, Termination& termination);

  // Whether a request of this process's waits for its answer.
  bool asking() const { return asking_; }
  // Asks another process for work, once the wait after the last refusal
  // is over; false while it is not.
  bool ask();

  void request_arrived(int thief);
  void work_arrived(const Message& message);
  void refusal_arrived();

 private:
  Mailbox& mailbox_;
  WorkQueue& queue_;
  Termination& termination_;
  std::minstd_rand random_;
  bool asking_ = false;
  std::chrono::microseconds wait_{0};
  std::chrono::steady_clock::time_point next_ask_{};
};

#endif
