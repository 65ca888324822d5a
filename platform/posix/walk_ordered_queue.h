// The directories waiting for a worker, the one the walk enters first on
// top. The jobs that one read found go in together, in walk order, and come
// out one at a time: the queue holds an entry a read rather than a job, and
// so stays about as small as the frontier of the reading is deep. Workers
// and the walk take from it with the scheduler's lock held, so it is kept
// small to keep that lock short.
#ifndef MORVELIN_PLATFORM_POSIX_WALK_ORDERED_QUEUE_H
#define MORVELIN_PLATFORM_POSIX_WALK_ORDERED_QUEUE_H

#include <stddef.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "read_ahead.h"

class WalkOrderedQueue {
 public:
  // `jobs` are in walk order.
  void push(std::vector<std::shared_ptr<ReadAheadJob>> jobs) {
    if (jobs.empty()) return;
    Entry entry;
    entry.head = jobs.front()->walk_head;
    entry.jobs = std::move(jobs);
    heap_.push_back(std::move(entry));
    std::push_heap(heap_.begin(), heap_.end(), EnteredLater());
  }

  // Takes out the first job, in walk order, for which `is_waiting` holds,
  // and drops those before it; null when there is none.
  template <class IsWaiting>
  std::shared_ptr<ReadAheadJob> take_first(IsWaiting is_waiting) {
    while (!heap_.empty()) {
      std::pop_heap(heap_.begin(), heap_.end(), EnteredLater());
      Entry& first = heap_.back();
      std::shared_ptr<ReadAheadJob> job = std::move(first.jobs[first.next++]);
      if (first.next == first.jobs.size()) {
        heap_.pop_back();
      } else {
        first.head = first.jobs[first.next]->walk_head;
        std::push_heap(heap_.begin(), heap_.end(), EnteredLater());
      }
      if (is_waiting(*job)) return job;
    }
    return nullptr;
  }

  bool empty() const { return heap_.empty(); }

 private:
  struct Entry {
    WalkKeyHead head;  // of jobs[next], at hand for the comparisons
    std::vector<std::shared_ptr<ReadAheadJob>> jobs;
    size_t next = 0;
  };
  struct EnteredLater {
    bool operator()(const Entry& a, const Entry& b) const {
      return walk_key_before(b.head, b.jobs[b.next]->walk_key, a.head, a.jobs[a.next]->walk_key);
    }
  };
  std::vector<Entry> heap_;
};

#endif
