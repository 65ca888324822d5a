#include "read_ahead.h"

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#ifndef MORVELIN_READ_AHEAD
#define MORVELIN_READ_AHEAD 1
#endif

namespace {

// Entries of one directory read ahead; the walk reads the rest of a larger
// directory itself.
const size_t ENTRIES_PER_DIRECTORY = 4096;
// Entries read ahead and not yet taken, at most.
const size_t WINDOW_ENTRIES = 64 * 1024;
// More workers than this gained nothing on the trees of the benchmark: the
// kernel's own locks become the limit (bench/README.md).
const unsigned MOST_WORKERS = 4;
const unsigned SPINS_BEFORE_SLEEP = 20000;
const int OPEN_DIRECTORY = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

enum JobState { PENDING, READING, DONE, TAKEN, CANCELLED };

struct Scheduler {
  std::mutex lock;
  std::condition_variable work_ready;
  std::condition_variable job_done;
  // The job found last is read first: the walk enters the subdirectory it
  // meets next before it returns to the siblings of its parent.
  std::vector<std::shared_ptr<ReadAheadJob>> pending;
  size_t window = 0;
  bool started = false;
  bool walk_waiting = false;  // the walk waits for a job a worker reads
  unsigned idle_workers = 0;
};

Scheduler& scheduler() {
  // Never destroyed: workers may still wait on it while the process exits.
  static Scheduler* instance = new Scheduler;
  return *instance;
}

// The processors this process may run on (taskset and cgroups count).
unsigned usable_processors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return (unsigned)CPU_COUNT(&set);
  return std::thread::hardware_concurrency();
}

unsigned worker_count() {
  if (!MORVELIN_READ_AHEAD) return 0;
  // One processor has no time to spare for a worker.
  const unsigned cores = usable_processors();
  return cores > 1 ? std::min(cores - 1, MOST_WORKERS) : 0;
}

// A moment's pause in a busy wait, without a system call.
inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
}

bool is_open_above(const ReadAheadJob* job, const FileIdentity& identity) {
  for (; job != nullptr; job = job->parent.get()) {
    if (job->identity == identity) return true;
  }
  return false;
}

size_t entries_of(const ReadAheadJob& job) { return job.listing ? job.listing->entries.size() : 0; }

// Opens the directory below its parent and reads its first entries; returns
// the subdirectories the walk will enter, last one first.
std::vector<std::shared_ptr<ReadAheadJob>> read_job(const std::shared_ptr<ReadAheadJob>& job) {
  std::vector<std::shared_ptr<ReadAheadJob>> found;
  if (job->parent != nullptr) {
    const int descriptor = openat(job->parent->handle->descriptor(), job->name.c_str(), OPEN_DIRECTORY);
    if (descriptor < 0) {
      job->error = errno;
      return found;
    }
    struct stat status;
    if (fstat(descriptor, &status) != 0) {
      job->error = errno;
      close(descriptor);
      return found;
    }
    job->identity = FileIdentity{status.st_dev, status.st_ino};
    if (job->identity.device != job->drive_device || is_open_above(job->parent.get(), job->identity)) {
      close(descriptor);
      job->reads_as_empty = true;
      return found;
    }
    job->handle = std::make_shared<DirectoryHandle>(descriptor);
  }
  job->listing.reset(new Listing);
  read_entries(job->handle->descriptor(), job->listing.get(), ENTRIES_PER_DIRECTORY);

  const std::vector<DirectoryEntry>& entries = job->listing->entries;
  job->subdirectories.assign(entries.size(), nullptr);
  for (size_t i = entries.size(); i-- > 0;) {
    const DirectoryEntry& entry = entries[i];
    if (!entry.is_directory || entry.identity.device != job->drive_device || is_open_above(job.get(), entry.identity)) {
      continue;
    }
    std::shared_ptr<ReadAheadJob> subdirectory = std::make_shared<ReadAheadJob>();
    subdirectory->parent = job;
    subdirectory->name = job->listing->name_of(entry);
    subdirectory->drive_device = job->drive_device;
    job->subdirectories[i] = subdirectory;
    found.push_back(subdirectory);
  }
  return found;
}

void queue(Scheduler& tasks, std::vector<std::shared_ptr<ReadAheadJob>>& found) {
  if (found.empty()) return;
  tasks.pending.insert(tasks.pending.end(), found.begin(), found.end());
  // Wake no more workers than there are jobs.
  for (size_t woken = 0; woken < found.size() && woken < tasks.idle_workers; ++woken) tasks.work_ready.notify_one();
}

// Drops a job the walk will not take, and what it found below it.
void cancel(Scheduler& tasks, ReadAheadJob* job) {
  if (job->state == DONE) {
    tasks.window -= entries_of(*job);
    for (std::shared_ptr<ReadAheadJob>& subdirectory : job->subdirectories) {
      if (subdirectory != nullptr) cancel(tasks, subdirectory.get());
    }
    job->subdirectories.clear();
    job->listing.reset();
    job->handle.reset();
  }
  if (job->state == PENDING || job->state == READING || job->state == DONE) job->state = CANCELLED;
}

// Reads the job found last that nobody has started; false when there is
// none. Called, and returns, with the lock held.
bool read_next_pending(Scheduler& tasks, std::unique_lock<std::mutex>& guard) {
  while (!tasks.pending.empty() && tasks.pending.back()->state != PENDING) tasks.pending.pop_back();
  if (tasks.pending.empty()) return false;
  std::shared_ptr<ReadAheadJob> job = std::move(tasks.pending.back());
  tasks.pending.pop_back();
  job->state = READING;
  guard.unlock();
  std::vector<std::shared_ptr<ReadAheadJob>> found = read_job(job);
  guard.lock();
  if (job->state == CANCELLED) {
    for (std::shared_ptr<ReadAheadJob>& subdirectory : found) subdirectory->state = CANCELLED;
    job->subdirectories.clear();
    job->listing.reset();
    job->handle.reset();
  } else {
    job->state = DONE;
    tasks.window += entries_of(*job);
    queue(tasks, found);
  }
  if (tasks.walk_waiting) tasks.job_done.notify_all();
  return true;
}

void work() {
  Scheduler& tasks = scheduler();
  std::unique_lock<std::mutex> guard(tasks.lock);
  for (;;) {
    ++tasks.idle_workers;
    tasks.work_ready.wait(guard, [&] { return !tasks.pending.empty() && tasks.window < WINDOW_ENTRIES; });
    --tasks.idle_workers;
    read_next_pending(tasks, guard);
  }
}

}  // namespace

bool read_ahead_enabled() { return worker_count() > 0; }

std::shared_ptr<ReadAheadJob> read_ahead_root(std::shared_ptr<DirectoryHandle> handle, const FileIdentity& identity) {
  Scheduler& tasks = scheduler();
  std::shared_ptr<ReadAheadJob> root = std::make_shared<ReadAheadJob>();
  root->handle = std::move(handle);
  root->identity = identity;
  root->drive_device = identity.device;
  root->state = TAKEN;
  std::vector<std::shared_ptr<ReadAheadJob>> found = read_job(root);
  std::lock_guard<std::mutex> guard(tasks.lock);
  if (!tasks.started) {
    tasks.started = true;
    for (unsigned i = 0; i < worker_count(); ++i) std::thread(work).detach();
  }
  queue(tasks, found);
  return root;
}

void read_ahead_take(const std::shared_ptr<ReadAheadJob>& job) {
  Scheduler& tasks = scheduler();
  std::unique_lock<std::mutex> guard(tasks.lock);
  // While a worker reads it, the walk reads what else is waiting, rather
  // than sit idle, as long as the window has room.
  while (job->state == READING && tasks.window < WINDOW_ENTRIES && read_next_pending(tasks, guard)) {
  }
  if (job->state == READING) {
    // A worker is at it and mostly done soon: waiting without sleeping
    // spares the walk a wake-up.
    guard.unlock();
    for (unsigned spin = 0; spin < SPINS_BEFORE_SLEEP && job->state == READING; ++spin) relax();
    guard.lock();
  }
  if (job->state == READING) {
    tasks.walk_waiting = true;
    tasks.job_done.wait(guard, [&] { return job->state != READING; });
    tasks.walk_waiting = false;
  }
  if (job->state == DONE) {
    job->state = TAKEN;
    const bool window_was_full = tasks.window >= WINDOW_ENTRIES;
    tasks.window -= entries_of(*job);
    if (window_was_full && tasks.window < WINDOW_ENTRIES) tasks.work_ready.notify_all();
    return;
  }
  // Not started yet: the walk reads it now rather than wait for a worker.
  job->state = TAKEN;
  guard.unlock();
  std::vector<std::shared_ptr<ReadAheadJob>> found = read_job(job);
  guard.lock();
  queue(tasks, found);
}

void read_ahead_release(ReadAheadJob* job) {
  Scheduler& tasks = scheduler();
  std::lock_guard<std::mutex> guard(tasks.lock);
  for (std::shared_ptr<ReadAheadJob>& subdirectory : job->subdirectories) {
    if (subdirectory != nullptr && subdirectory->state != TAKEN) cancel(tasks, subdirectory.get());
  }
  job->subdirectories.clear();
}
