// The order in which workers read ahead must be the order in which the walk
// enters directories: pre-order by the path of entry indices.

#include <gtest/gtest.h>
#include <stdint.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "walk_order.h"
#include "walk_ordered_queue.h"

namespace {

typedef std::vector<uint32_t> Path;

std::string key_of(const Path& path) {
  std::string key;
  for (uint32_t index : path) append_walk_step(&key, index);
  return key;
}

bool key_before(const Path& a, const Path& b) {
  const std::string a_key = key_of(a);
  const std::string b_key = key_of(b);
  return walk_key_before(walk_key_head(a_key), a_key, walk_key_head(b_key), b_key);
}

TEST(WalkOrder, KeysSortAsTheirPathsInPreOrder) {
  // Each size of encoding and the edges between them, prefixes, paths
  // longer than a key's head, and steps of 0 that pad nothing away.
  const std::vector<Path> paths = {
      {},
      {0},
      {0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
      {1},
      {1, 127},
      {1, 128},
      {127},
      {128},
      {128, 0},
      {255},
      {256},
      {16383},
      {16384},
      {16384, 5},
      {65536},
      {0xFFFFFFFEu},
      {0xFFFFFFFFu},
      {0xFFFFFFFFu, 0},
      {3, 200, 70000, 9, 1, 1, 1, 1, 1, 1, 1},
      {3, 200, 70000, 9, 1, 1, 1, 1, 1, 1, 2},
      {3, 200, 70000, 10},
  };
  for (const Path& a : paths) {
    for (const Path& b : paths) {
      EXPECT_EQ(key_before(a, b), std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end()))
          << "paths of " << a.size() << " and " << b.size() << " steps";
    }
  }
}

TEST(WalkOrder, RandomPathsSortAsThePaths) {
  std::mt19937 random(7);
  const uint32_t limits[] = {3, 200, 20000, 0xFFFFFFFFu};
  std::vector<Path> paths;
  for (int i = 0; i < 400; ++i) {
    Path path(random() % 12);
    for (uint32_t& index : path) index = random() % (limits[random() % 4] + 1ull);
    paths.push_back(path);
  }
  for (const Path& a : paths) {
    for (const Path& b : paths) {
      ASSERT_EQ(key_before(a, b), std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end()));
    }
  }
}

// What the queue needs of a job: its place in the walk.
struct Job {
  std::string walk_key;
  WalkKeyHead walk_head;
};

std::shared_ptr<Job> job_at(const Path& path) {
  std::shared_ptr<Job> job = std::make_shared<Job>();
  job->walk_key = key_of(path);
  job->walk_head = walk_key_head(job->walk_key);
  return job;
}

// Reads a random tree the way the workers do: several jobs in flight, each
// finishing at a random moment and queueing what it found. Every job taken
// must be the first, in pre-order, of those waiting.
TEST(WalkOrderedQueue, TakesTheWaitingJobTheWalkEntersFirst) {
  std::mt19937 random(11);
  WalkOrderedQueue<Job> queue;
  std::vector<Path> waiting;  // what the queue should hold
  std::vector<Path> in_flight;
  // The queue holds its jobs weakly: their parents own them.
  std::vector<std::shared_ptr<Job>> owned;
  size_t taken = 0;

  auto found_below = [&](const Path& parent) {
    std::vector<std::shared_ptr<Job>> found;
    if (parent.size() >= 6) return found;
    uint32_t index = 0;
    const int children = (int)(random() % 6);
    for (int child = 0; child < children; ++child) {
      index += 1 + random() % 300;
      Path path = parent;
      path.push_back(index);
      found.push_back(job_at(path));
      owned.push_back(found.back());
      waiting.push_back(path);
    }
    return found;
  };

  queue.push(found_below({}));
  while (!queue.empty() || !in_flight.empty()) {
    if (!queue.empty() && (in_flight.size() < 4 || random() % 2 == 0)) {
      std::shared_ptr<Job> job = queue.take_first([](const Job&) { return true; });
      if (job == nullptr) continue;
      const std::vector<Path>::iterator first = std::min_element(waiting.begin(), waiting.end());
      ASSERT_EQ(job->walk_key, key_of(*first));
      in_flight.push_back(*first);
      waiting.erase(first);
      ++taken;
    } else if (!in_flight.empty()) {
      const size_t done = random() % in_flight.size();
      const Path path = in_flight[done];
      in_flight.erase(in_flight.begin() + (long)done);
      queue.push(found_below(path));
    }
  }
  EXPECT_TRUE(waiting.empty());
  EXPECT_GT(taken, 100u);
}

// Jobs the walk read itself are no longer waiting; jobs their owners let go
// of (the walk is done with their parent) are gone from the queue too.
TEST(WalkOrderedQueue, PassesOverJobsNoLongerWaitingOrGone) {
  WalkOrderedQueue<Job> queue;
  std::vector<std::shared_ptr<Job>> found = {job_at({1}), job_at({2}), job_at({3}), job_at({4})};
  std::vector<std::shared_ptr<Job>> below_first = {job_at({1, 5})};
  queue.push(found);
  queue.push(below_first);
  std::weak_ptr<Job> third = found[2];
  found[2].reset();
  EXPECT_TRUE(third.expired());
  auto all_but_1 = [](const Job& job) { return job.walk_key != key_of({1}); };
  EXPECT_EQ(queue.take_first(all_but_1), below_first[0]);
  EXPECT_EQ(queue.take_first(all_but_1), found[1]);
  EXPECT_EQ(queue.take_first(all_but_1), found[3]);
  EXPECT_EQ(queue.take_first(all_but_1), nullptr);
  EXPECT_TRUE(queue.empty());
}

}  // namespace
