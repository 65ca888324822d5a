// The directories waiting for a worker, the one the walk enters first on
// top. The jobs that one read found go in together, in walk order, and come
// out one at a time: the queue holds an entry a read rather than a job, and
// so stays about as small as the frontier of the reading is deep. Workers
// and the walk take from it with the scheduler's lock held, so it is kept
// small to keep that lock short. It holds its jobs weakly: a job the walk
// has read itself, or called off, goes when the walk is done with it, and
// with it the directory it holds open.
#ifndef MORVELIN_PLATFORM_LINUX_WALK_ORDERED_QUEUE_H
#define MORVELIN_PLATFORM_LINUX_WALK_ORDERED_QUEUE_H

#include <stddef.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "walk_order.h"

// A Job has its place in the walk as `walk_key` and `walk_head`.
template <class Job>
class WalkOrderedQueue {
 public:
  // `jobs` are in walk order.
  void push(const std::vector<std::shared_ptr<Job>>& jobs) {
    if (jobs.empty()) return;
    Entry entry;
    entry.head = jobs.front()->walk_head;
    entry.key = jobs.front()->walk_key;
    entry.jobs.assign(jobs.begin(), jobs.end());
    heap_.push_back(std::move(entry));
    std::push_heap(heap_.begin(), heap_.end(), EnteredLater());
  }

  // Takes out the first job, in walk order, for which `is_waiting` holds,
  // and drops those before it; null when there is none.
  template <class IsWaiting>
  std::shared_ptr<Job> take_first(IsWaiting is_waiting) {
    while (!heap_.empty()) {
      std::pop_heap(heap_.begin(), heap_.end(), EnteredLater());
      Entry& first = heap_.back();
      std::shared_ptr<Job> job = first.jobs[first.next++].lock();
      // On to the next job of the entry that is still there.
      std::shared_ptr<Job> next;
      while (first.next < first.jobs.size() && (next = first.jobs[first.next].lock()) == nullptr) ++first.next;
      if (next == nullptr) {
        heap_.pop_back();
      } else {
        first.head = next->walk_head;
        first.key = next->walk_key;
        std::push_heap(heap_.begin(), heap_.end(), EnteredLater());
      }
      if (job != nullptr && is_waiting(*job)) return job;
    }
    return nullptr;
  }

  bool empty() const { return heap_.empty(); }

 private:
  struct Entry {
    // Of jobs[next], at hand for the comparisons.
    WalkKeyHead head;
    std::string key;
    std::vector<std::weak_ptr<Job>> jobs;
    size_t next = 0;
  };
  struct EnteredLater {
    bool operator()(const Entry& a, const Entry& b) const { return walk_key_before(b.head, b.key, a.head, a.key); }
  };
  std::vector<Entry> heap_;
};

#endif
