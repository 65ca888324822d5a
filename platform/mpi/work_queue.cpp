/*
 * Holds the items in one deque, newest at the back, and keeps givable_ in step at each change, so
 * that no search is needed to count them.
 */
#include "work_queue.h"

#include <utility>

void WorkQueue::push(WorkItem item) {
  if (may_be_given(item)) ++givable_;
  items_.push_back(std::move(item));
}

WorkItem WorkQueue::pop_newest() {
  // The queue must not be empty here: back() has no check.
  WorkItem item = std::move(items_.back());
  items_.pop_back();
  if (may_be_given(item)) --givable_;
  return item;
}

std::vector<WorkItem> WorkQueue::take_oldest(size_t count) {
  std::vector<WorkItem> taken;
  // A continuation stays where it is, among the items it made.
  for (auto it = items_.begin(); it != items_.end() && taken.size() < count;) {
    if (may_be_given(*it)) {
      taken.push_back(std::move(*it));
      it = items_.erase(it);
      --givable_;
    } else {
      ++it;
    }
  }
  return taken;
}
