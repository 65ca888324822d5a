// One process's work. It takes the newest item first, so that it goes down
// the tree as the Linux walk does and holds about a segment's work for each
// level it is deep; another process is given the oldest, the nearest the
// root, which hold the most below them.
#ifndef MORVELIN_PLATFORM_MPI_WORK_QUEUE_H
#define MORVELIN_PLATFORM_MPI_WORK_QUEUE_H

#include <stddef.h>

#include <deque>
#include <vector>

#include "work_item.h"

class WorkQueue {
 public:
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  // Items another process may take.
  size_t givable() const { return givable_; }

  void push(WorkItem item);
  WorkItem pop_newest();
  // Up to `count` of the oldest items another process may take, oldest first.
  std::vector<WorkItem> take_oldest(size_t count);

 private:
  std::deque<WorkItem> items_;
  size_t givable_ = 0;
};

#endif
