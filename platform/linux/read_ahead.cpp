#include "read_ahead.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <assert.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <string>
#include <thread>
#include <utility>

#include "host_errors.h"
#include "read_ahead_budget.h"
#include "../hosted/spinning_mutex.h"
#include "../hosted/thread_annotations.h"
#include "walk_order.h"
#include "walk_ordered_queue.h"

enum JobState { PENDING, READING, DONE, TAKEN, CANCELLED };

// The fields are the contract's (read_ahead.h): who may touch which one
// follows from `state`.
struct ReadAheadJob {
  std::shared_ptr<ReadAheadJob> parent;  // null for a drive's root
  std::string name;
  DriveBoundary boundary;
  // Where the walk meets it (walk_order.h): the directory's key, and for a
  // later segment one more step, the index of its first entry.
  std::string walk_key;
  WalkKeyHead walk_head;
  size_t directory_key_length = 0;
  uint32_t first_index = 0;  // of the segment's first entry in the directory
  // The directory's next segment, when this one did not reach its end.
  std::shared_ptr<ReadAheadJob> next_segment;

  // Null when it could not be opened or reads as empty; shared by the
  // segments of a directory.
  std::shared_ptr<DirectoryHandle> handle;
  FileIdentity identity{};
  int error = 0;  // errno of a failed open
  std::unique_ptr<Listing> listing;
  // The jobs of the subdirectories read ahead, in the listing's order,
  // with the index of each one's entry (most entries are files: a job or
  // a null for each of them would be a cost for every file); how far the
  // walk has come through them.
  std::vector<std::shared_ptr<ReadAheadJob>> subdirectories;
  std::vector<uint32_t> subdirectory_entries;
  size_t subdirectories_passed = 0;
  unsigned reader = 0;  // the worker that read it (reader_number), 0 for the walk

  std::atomic<int> state{PENDING};
};

namespace {

// Entries of a segment, at least: a directory of more is read in several,
// so that more than one worker can look up its entries.
const size_t SEGMENT_ENTRIES = 1024;
// Entries read ahead and not yet taken, at most: at first, and after each
// time the walk came to a directory not yet read while the window was full,
// up to the most. A tree of small directories seldom needs more than the
// first, so its peak memory does not grow with the tree. One of large
// directories and long runs of siblings, as /usr, needs the workers to
// read far past the directory the walk waits for: the window doubles when
// a worker is still reading it (a large directory, which the others could
// have read past), and grows by a step when none has started it yet (its
// siblings read first filled the window).
const size_t WINDOW_ENTRIES_AT_FIRST = 4 * 1024;
const size_t WINDOW_STEP = 4 * 1024;
const size_t WINDOW_ENTRIES_AT_MOST = 64 * 1024;
// The walk spins for a job a worker is reading as a waiter spins for the
// lock (SPINS_BEFORE_SLEEP, spinning_mutex.h) before it sleeps: a job is
// read in about the time a lock is held at worst.
// How long an idle worker looks out for work before it sleeps, some tens
// of microseconds: a sleeping worker takes about as long again to wake,
// and a walk down a chain of directories hands one job at a time from
// worker to worker.
const unsigned IDLE_SPINS = 2000;
// Directories the walk meets, reading them itself, before workers start.
const size_t DIRECTORIES_BEFORE_WORKERS = 8;
// Levels above a directory that the reading ahead looks at for a loop.
const unsigned LEVELS_LOOKED_AT_FOR_LOOPS = 64;
// A worker is woken to free what the walk is done with once there is this
// much of it.
const size_t RETIRED_BATCH = 64;
// A worker's frames are few and small, and its batch of names lives beside
// its stack: a small stack leaves the address space to the rest.
const size_t WORKER_STACK_SIZE = 1u << 20;
// What the walk or a worker lets go of while it holds the lock, freed and
// closed once it has let go of the lock too: a close or a free there would
// keep every other thread waiting. A job's handle goes with the job itself,
// since the subdirectories a worker may still be opening below it hold on
// to it.
struct ReadListing {
  unsigned reader;  // its job's
  std::unique_ptr<Listing> listing;
};
struct Discarded {
  size_t size() const { return jobs.size() + listings.size(); }
  std::vector<std::shared_ptr<ReadAheadJob>> jobs;
  std::vector<ReadListing> listings;

  void take_results_of(ReadAheadJob* job) {
    for (std::shared_ptr<ReadAheadJob>& subdirectory : job->subdirectories) {
      if (subdirectory != nullptr) jobs.push_back(std::move(subdirectory));
    }
    job->subdirectories.clear();
    if (job->next_segment != nullptr) jobs.push_back(std::move(job->next_segment));
    if (job->listing != nullptr) listings.push_back(ReadListing{job->reader, std::move(job->listing)});
  }
  void take_all_of(Discarded& other) {
    for (std::shared_ptr<ReadAheadJob>& job : other.jobs) jobs.push_back(std::move(job));
    for (ReadListing& listing : other.listings) listings.push_back(std::move(listing));
    other = Discarded();
  }
};

struct Scheduler {
  SpinningMutex lock;
  // What the walk is done with, for a worker to close and free: the walk
  // has no time for it.
  Discarded retired GUARDED_BY(lock);
  // The listings the walk is done with, by the worker that read them, for
  // that worker to free: malloc keeps what a thread frees in that thread's
  // cache, by size, so listings freed by any worker would spread across
  // the caches of all of them, and the peak would grow with the run.
  std::vector<std::vector<std::unique_ptr<Listing>>> returned GUARDED_BY(lock);
  // Changed, and its sleepers woken, whenever there may be work for an
  // idle worker: a job queued, room in the window or among the
  // descriptors, something retired, the reading ahead stopped. Workers
  // wait on it without the lock, so that no one wakes a worker with the
  // lock held.
  std::atomic<int> work_signal{0};
  std::atomic<int> sleeping_workers{0};
  // Waited on with the lock held.
  std::condition_variable_any job_done;
  // Workers read what the walk will enter soonest: the walk waits for
  // nothing that a worker could have read first. Jobs called off, or read
  // by the walk itself, are passed over when they reach the top.
  WalkOrderedQueue<ReadAheadJob> pending GUARDED_BY(lock);
  // Entries read and not yet taken. Readers add to it with the lock held;
  // the walk takes from it without.
  std::atomic<size_t> window{0};
  // How many entries the window may hold now. Only the walk changes it,
  // with the lock held, and only ever up; read anywhere.
  std::atomic<size_t> window_limit{WINDOW_ENTRIES_AT_FIRST};
  // Set once, by the walk with the lock held, when the process ran short:
  // nothing more is queued or read ahead. Read anywhere.
  std::atomic<bool> stopped{false};
  // Workers that started, and whether the first of them could not: the
  // walk reads what it enters itself then, as with none wanted.
  std::atomic<unsigned> workers_running{0};
  std::atomic<bool> no_worker_started{false};
  bool walk_waiting GUARDED_BY(lock) = false;  // the walk waits for a job a reader reads
  unsigned idle_workers GUARDED_BY(lock) = 0;  // looking out for work, or asleep
  unsigned reading GUARDED_BY(lock) = 0;  // jobs a reader is reading now
};

Scheduler& scheduler() {
  // Never destroyed: workers may still wait on it while the process exits.
  static Scheduler* instance = new Scheduler;
  return *instance;
}

// Tells idle workers that there may be work: `count` of the sleeping ones
// are woken (all, for a count of 0). Called with or without the lock,
// after the change it tells of was made with the lock held: a worker
// reads the signal with the lock held before it waits, so it either saw
// the change or sees the signal move.
void signal_work(Scheduler& tasks, size_t count) {
  tasks.work_signal.fetch_add(1);
  if (tasks.sleeping_workers.load() == 0) return;
  if (count == 1) {
    wake_one_waiter(&tasks.work_signal);
  } else {
    wake_all_waiters(&tasks.work_signal);
  }
}

// What the walk is done with, handed to the workers a batch at a time so
// that the walk takes the lock for it only now and then. Only the walk
// touches it.
Discarded& walk_retired() {
  static Discarded* instance = new Discarded;
  return *instance;
}

// Whether the directory `identity`, the entry `name` of `parent`, reads as
// empty, as far as the reading ahead looks: only the nearest levels above
// are looked at for a loop, since each is a job of its own, cold in this
// processor's cache, and a tree thousands of levels deep would cost a look
// at every one of them for every directory.
// The walk looks at every level above before it enters what was read
// ahead, and passes by what lies in a loop; what was read ahead round a
// longer loop than this is bounded by the window.
bool reads_as_empty_below(const ReadAheadJob* parent, const DriveBoundary& boundary, const char* name,
                          const FileIdentity& identity) {
  return reads_as_empty(boundary, parent->identity, name, identity, [parent](const FileIdentity& directory) {
    unsigned levels = 0;
    for (const ReadAheadJob* above = parent; above != nullptr && levels < LEVELS_LOOKED_AT_FOR_LOOPS;
         above = above->parent.get(), ++levels) {
      if (is_same_file(above->identity, directory)) return true;
    }
    return false;
  });
}

// What the contract leaves to the walk alone, checked where asserts are
// built in: the calls below come from one thread, the walk's, and a job
// whose fields it reads without the lock is one it took.
void expect_walk(const ReadAheadJob* taken = nullptr) {
#ifndef NDEBUG
  static const std::thread::id walk = std::this_thread::get_id();
  assert(std::this_thread::get_id() == walk && "only the walk calls this");
  assert((taken == nullptr || taken->state == TAKEN) && "the walk reads a job without the lock only once it took it");
#else
  (void)taken;
#endif
}

size_t entries_of(const ReadAheadJob& job) { return job.listing ? job.listing->entries.size() : 0; }

void queue(Scheduler& tasks, const std::vector<std::shared_ptr<ReadAheadJob>>& found) REQUIRES(tasks.lock);

// Gives `job` its place in the walk: one step, `index`, below the directory
// that `segment` is a part of.
void place_below(ReadAheadJob* job, const ReadAheadJob& segment, uint32_t index) {
  job->walk_key.assign(segment.walk_key, 0, segment.directory_key_length);
  append_walk_step(&job->walk_key, index);
  job->walk_head = walk_key_head(job->walk_key);
}

std::shared_ptr<ReadAheadJob> next_segment_of(const ReadAheadJob& job) {
  std::shared_ptr<ReadAheadJob> next = std::make_shared<ReadAheadJob>();
  next->parent = job.parent;
  next->name = job.name;
  next->boundary = job.boundary;
  next->identity = job.identity;
  next->handle = job.handle;
  next->first_index = job.first_index + (uint32_t)job.listing->entries.size();
  place_below(next.get(), job, next->first_index);
  next->directory_key_length = job.directory_key_length;
  return next;
}

// Which worker this thread is, from 1; 0 for the walk.
thread_local unsigned reader_number = 0;

// Opens the directory below its parent, unless it is open, and reads and
// looks up a segment of it: its subdirectories are those the walk will
// enter, for the reader to queue. A next segment is queued before this one
// is looked up, so that another worker can go on with it meanwhile. Called
// by the job's one reader.
void read_job(const std::shared_ptr<ReadAheadJob>& job) {
  if (job->handle == nullptr) {
    // Its identity and mount are those its parent's listing looked up:
    // whether it reads as empty was told then.
    const int descriptor = open_subdirectory(job->parent->handle->descriptor(), job->name.c_str());
    if (descriptor < 0) {
      job->error = errno;
      return;
    }
    job->handle = std::make_shared<DirectoryHandle>(descriptor);
  }
  job->listing.reset(new Listing);
  job->reader = reader_number;
  const int descriptor = job->handle->descriptor();
  read_names(descriptor, job->listing.get(), SEGMENT_ENTRIES);
  if (!job->listing->at_end) {
    job->next_segment = next_segment_of(*job);
    std::vector<std::shared_ptr<ReadAheadJob>> next(1, job->next_segment);
    Scheduler& tasks = scheduler();
    SpinningLock guard(tasks.lock);
    queue(tasks, next);
  }
  look_up_entries(descriptor, job->listing.get(), 0);

  const std::vector<DirectoryEntry>& entries = job->listing->entries;
  job->subdirectories.clear();
  job->subdirectory_entries.clear();
  for (size_t i = 0; i < entries.size(); ++i) {
    const DirectoryEntry& entry = entries[i];
    if (!entry.is_directory || entry.lookup_error != 0 ||
        reads_as_empty_below(job.get(), job->boundary, job->listing->name_of(entry), entry.identity)) {
      continue;
    }
    std::shared_ptr<ReadAheadJob> subdirectory = std::make_shared<ReadAheadJob>();
    subdirectory->parent = job;
    subdirectory->identity = entry.identity;
    subdirectory->name = job->listing->name_of(entry);
    subdirectory->boundary = job->boundary;
    place_below(subdirectory.get(), *job, job->first_index + (uint32_t)i);
    subdirectory->directory_key_length = subdirectory->walk_key.size();
    job->subdirectories.push_back(subdirectory);
    job->subdirectory_entries.push_back((uint32_t)i);
  }
}

void queue(Scheduler& tasks, const std::vector<std::shared_ptr<ReadAheadJob>>& found) {
  if (tasks.stopped) return;
  tasks.pending.push(found);
  if (!found.empty() && tasks.idle_workers > 0) signal_work(tasks, found.size());
}

// Drops a job the walk will not take, and what it found below it.
void cancel(Scheduler& tasks, ReadAheadJob* job, Discarded& discarded) REQUIRES(tasks.lock) {
  if (job->state == DONE) {
    tasks.window -= entries_of(*job);
    for (std::shared_ptr<ReadAheadJob>& subdirectory : job->subdirectories) {
      if (subdirectory != nullptr) cancel(tasks, subdirectory.get(), discarded);
    }
    if (job->next_segment != nullptr) cancel(tasks, job->next_segment.get(), discarded);
    discarded.take_results_of(job);
  }
  if (job->state == PENDING || job->state == READING || job->state == DONE) job->state = CANCELLED;
}

// Drops the subdirectory jobs of `job` that the walk has not taken.
void cancel_untaken_subdirectories(Scheduler& tasks, ReadAheadJob& job, Discarded& discarded) REQUIRES(tasks.lock) {
  for (std::shared_ptr<ReadAheadJob>& subdirectory : job.subdirectories) {
    if (subdirectory != nullptr && subdirectory->state != TAKEN) cancel(tasks, subdirectory.get(), discarded);
  }
}

// Reads the waiting job that the walk enters first; false when there is
// none. Called, and returns, with the lock held; lets go of it meanwhile.
bool read_next_pending(Scheduler& tasks) REQUIRES(tasks.lock) {
  std::shared_ptr<ReadAheadJob> job =
      tasks.pending.take_first([](const ReadAheadJob& waiting) { return waiting.state == PENDING; });
  if (job == nullptr) return false;
  job->state = READING;
  ++tasks.reading;
  tasks.lock.unlock();
  read_job(job);
  // Its key placed its subdirectories and its next segment, and the queue
  // looks no more at a job it handed out: a deep tree would otherwise keep
  // a key as long as its depth for every directory open above.
  std::string().swap(job->walk_key);
  tasks.lock.lock();
  if (job->state != CANCELLED) {
    --tasks.reading;
    tasks.window += entries_of(*job);
    queue(tasks, job->subdirectories);
    // Last: from DONE on, the walk may take the job, and its listing,
    // without the lock.
    job->state = DONE;
    if (tasks.walk_waiting) tasks.job_done.notify_all();
    return true;
  }
  // The walk passed it by while it was read: nobody else holds its results.
  for (std::shared_ptr<ReadAheadJob>& subdirectory : job->subdirectories) subdirectory->state = CANCELLED;
  Discarded discarded;
  if (job->next_segment != nullptr) cancel(tasks, job->next_segment.get(), discarded);
  discarded.take_results_of(job.get());
  tasks.lock.unlock();
  discarded = Discarded();
  job.reset();
  tasks.lock.lock();
  // Only now is what it held closed.
  --tasks.reading;
  if (tasks.walk_waiting) tasks.job_done.notify_all();
  return true;
}

bool has_work(const Scheduler& tasks) REQUIRES(tasks.lock) {
  return !tasks.stopped && !tasks.pending.empty() && tasks.window < tasks.window_limit && may_open_directory();
}

// Waits, without the lock, until the work signal has moved on from `seen`:
// a while looking out for it, then asleep.
void wait_for_work(Scheduler& tasks, int seen) {
  for (unsigned spin = 0; spin < IDLE_SPINS; ++spin) {
    if (tasks.work_signal.load(std::memory_order_relaxed) != seen) return;
    relax();
  }
  tasks.sleeping_workers.fetch_add(1);
  while (tasks.work_signal.load() == seen) wait_while_equal(&tasks.work_signal, seen);
  tasks.sleeping_workers.fetch_sub(1);
}

void work() {
  Scheduler& tasks = scheduler();
  SpinningLock guard(tasks.lock);
  for (;;) {
    if (reader_number < tasks.returned.size() && !tasks.returned[reader_number].empty()) {
      std::vector<std::unique_ptr<Listing>> own;
      std::swap(own, tasks.returned[reader_number]);
      guard.unlock();
      own.clear();
      guard.lock();
      continue;
    }
    if (tasks.retired.size() > 0) {
      Discarded retired;
      std::swap(retired, tasks.retired);
      guard.unlock();
      retired = Discarded();
      guard.lock();
      // Directories were closed: workers waiting for descriptors may go on.
      if (tasks.idle_workers > 0 && has_work(tasks)) signal_work(tasks, 0);
      continue;
    }
    if (has_work(tasks)) {
      read_next_pending(tasks);
      continue;
    }
    const int seen = tasks.work_signal.load();
    ++tasks.idle_workers;
    guard.unlock();
    wait_for_work(tasks, seen);
    guard.lock();
    --tasks.idle_workers;
  }
}

void* run_worker(void*) {
  reader_number = ++scheduler().workers_running;
  work();
  return nullptr;
}

// How many workers to start: as many as there are processors to spare, or
// as the process may have. Asked once.
unsigned workers_wanted() {
  static const unsigned wanted = read_ahead_worker_count();
  return wanted;
}

pthread_attr_t* worker_attributes() {
  static pthread_attr_t attributes;
  static const bool made = [] {
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_attr_setstacksize(&attributes, WORKER_STACK_SIZE);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    return true;
  }();
  return made ? &attributes : nullptr;
}

// The first worker starts the others, each one more thread and a stack,
// so that the walk waits for one thread's start, not for all of them.
void* start_other_workers(void*) {
  reader_number = ++scheduler().workers_running;
  for (unsigned started = 1; started < workers_wanted();) {
    pthread_t worker;
    if (pthread_create(&worker, worker_attributes(), run_worker, nullptr) != 0) break;
    ++started;
  }
  work();
  return nullptr;
}

// The walk read a segment itself and found `found` subdirectories in it,
// and more of the directory to read when `large`. Workers start once it
// has met enough directories, or one large directory: a drive of a few
// small directories is read sooner by the walk alone than threads could
// be started for it. The walk reads what it comes to itself until a
// worker is there.
void note_work_met(size_t found, bool large) {
  static size_t met = 0;
  static bool started = false;
  if (started) return;
  met += found;
  if (met < DIRECTORIES_BEFORE_WORKERS && !large) return;
  started = true;
  pthread_t first;
  if (worker_attributes() == nullptr ||
      pthread_create(&first, worker_attributes(), start_other_workers, nullptr) != 0) {
    scheduler().no_worker_started = true;
  }
}

// The walk has taken `entries` out of the window.
void return_to_window(Scheduler& tasks, size_t entries) EXCLUDES(tasks.lock) {
  const size_t before = tasks.window.fetch_sub(entries);
  const size_t limit = tasks.window_limit.load();
  if (before >= limit && before - entries < limit) signal_work(tasks, 0);
}

// The walk came to `job`, not read yet: when the window is full, the
// workers were held back, and the window grows.
void grow_window_if_full(Scheduler& tasks, const ReadAheadJob& job) REQUIRES(tasks.lock) {
  const size_t limit = tasks.window_limit.load();
  if (tasks.window < limit || limit >= WINDOW_ENTRIES_AT_MOST) return;
  const size_t grown = job.state == READING ? 2 * limit : limit + WINDOW_STEP;
  tasks.window_limit.store(std::min(grown, WINDOW_ENTRIES_AT_MOST));
  if (tasks.idle_workers > 0) signal_work(tasks, 0);
}

// Makes the results of `job` the walk's: waits for a reader at it, or reads
// it now.
void take(Scheduler& tasks, const std::shared_ptr<ReadAheadJob>& job) EXCLUDES(tasks.lock) {
  // Most of the time a worker is done with it: no lock is needed, since
  // only the walk moves a job on from DONE.
  if (job->state == DONE) {
    job->state = TAKEN;
    return_to_window(tasks, entries_of(*job));
    return;
  }
  SpinningLock guard(tasks.lock);
  grow_window_if_full(tasks, *job);
  // While a worker reads it, and every other worker is busy too, the walk
  // reads what else is waiting rather than sit idle, as long as the window
  // has room. Not while a worker is free for it: the walk goes on no
  // sooner than its own read ends, and the walk's is the one thread the
  // whole run waits for.
  while (job->state == READING && tasks.idle_workers == 0 && tasks.window < tasks.window_limit &&
         may_open_directory() && read_next_pending(tasks)) {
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
    while (job->state == READING) tasks.job_done.wait(guard);
    tasks.walk_waiting = false;
  }
  if (job->state == DONE) {
    job->state = TAKEN;
    guard.unlock();
    return_to_window(tasks, entries_of(*job));
    return;
  }
  // Not started yet: the walk reads it now rather than wait for a worker.
  job->state = TAKEN;
  guard.unlock();
  read_job(job);
  guard.lock();
  queue(tasks, job->subdirectories);
  guard.unlock();
  note_work_met(job->subdirectories.size(), job->next_segment != nullptr);
}

// What the walk is given of a job it took.
TakenDirectory taken_from(std::shared_ptr<ReadAheadJob> job) {
  expect_walk(job.get());
  TakenDirectory taken;
  taken.error = job->error;
  taken.handle = job->handle;
  taken.listing = std::move(job->listing);
  taken.job = std::move(job);
  return taken;
}

// Moves the listings of `retired` that workers read to those workers.
void return_listings_to_readers(Scheduler& tasks, Discarded& retired) REQUIRES(tasks.lock) {
  if (tasks.returned.size() <= workers_wanted()) tasks.returned.resize(workers_wanted() + 1);
  std::vector<ReadListing> read_by_the_walk;
  for (ReadListing& listing : retired.listings) {
    if (listing.reader != 0 && listing.reader < tasks.returned.size()) {
      tasks.returned[listing.reader].push_back(std::move(listing.listing));
    } else {
      read_by_the_walk.push_back(std::move(listing));
    }
  }
  retired.listings.swap(read_by_the_walk);
}

// Moves what the walk is done with to the workers, a batch at a time; or,
// short of descriptors, closes it at once.
void retire(Scheduler& tasks, Discarded& retired) EXCLUDES(tasks.lock) {
  if (!may_open_directory() || tasks.stopped || tasks.workers_running == 0) {
    // Descriptors are short: the walk closes what it is done with itself,
    // and what the workers have not got round to, rather than open on
    // while a worker is busy with a large directory. So it does while no
    // worker has started yet.
    Discarded closing;
    std::swap(closing, retired);
    {
      SpinningLock guard(tasks.lock);
      closing.take_all_of(tasks.retired);
    }
    return;
  }
  if (retired.size() >= RETIRED_BATCH) {
    SpinningLock guard(tasks.lock);
    return_listings_to_readers(tasks, retired);
    tasks.retired.take_all_of(retired);
    if (tasks.idle_workers > 0) signal_work(tasks, 1);
  }
}

}  // namespace

bool read_ahead_enabled() {
  return workers_wanted() > 0 && !scheduler().stopped && !scheduler().no_worker_started;
}

TakenDirectory read_ahead_root(std::shared_ptr<DirectoryHandle> handle, const FileIdentity& identity,
                               const DriveBoundary& boundary) {
  Scheduler& tasks = scheduler();
  std::shared_ptr<ReadAheadJob> root = std::make_shared<ReadAheadJob>();
  root->handle = std::move(handle);
  root->identity = identity;
  root->boundary = boundary;
  root->state = TAKEN;
  expect_walk(root.get());
  read_job(root);
  {
    SpinningLock guard(tasks.lock);
    queue(tasks, root->subdirectories);
  }
  note_work_met(root->subdirectories.size(), root->next_segment != nullptr);
  return taken_from(std::move(root));
}

std::shared_ptr<ReadAheadJob> read_ahead_subdirectory(ReadAheadJob& segment, size_t index) {
  expect_walk(&segment);
  // The walk asks in the listing's order.
  size_t& next = segment.subdirectories_passed;
  while (next < segment.subdirectory_entries.size() && segment.subdirectory_entries[next] < index) ++next;
  if (next == segment.subdirectory_entries.size() || segment.subdirectory_entries[next] != index) return nullptr;
  return std::move(segment.subdirectories[next++]);
}

bool read_ahead_take(std::shared_ptr<ReadAheadJob> job, TakenDirectory* taken) {
  if (job == nullptr || !read_ahead_enabled()) return false;
  take(scheduler(), job);
  // A reader that was short of descriptors or memory says nothing of the
  // directory.
  if (job->error != 0 && is_shortage(job->error)) return false;
  *taken = taken_from(std::move(job));
  return true;
}

void read_ahead_take_next_segment(TakenDirectory* segment) {
  expect_walk(segment->job.get());
  std::shared_ptr<ReadAheadJob> next = segment->job->next_segment;
  take(scheduler(), next);
  read_ahead_release(std::move(*segment));
  *segment = taken_from(std::move(next));
}

void read_ahead_pass_by(std::shared_ptr<ReadAheadJob> job) {
  expect_walk();
  if (job == nullptr || job->state == TAKEN) return;
  Scheduler& tasks = scheduler();
  Discarded& retired = walk_retired();
  {
    SpinningLock guard(tasks.lock);
    cancel(tasks, job.get(), retired);
    signal_work(tasks, 0);  // the window may have room again
  }
  retired.jobs.push_back(std::move(job));
}

void read_ahead_release(TakenDirectory directory) {
  Scheduler& tasks = scheduler();
  Discarded& retired = walk_retired();
  ReadAheadJob& job = *directory.job;
  expect_walk(&job);
  // The walk entered every subdirectory, unless a path grew too long or a
  // read failed: only then are there jobs to call off.
  bool all_taken = true;
  for (const std::shared_ptr<ReadAheadJob>& subdirectory : job.subdirectories) {
    if (subdirectory != nullptr && subdirectory->state != TAKEN) all_taken = false;
  }
  if (!all_taken) {
    SpinningLock guard(tasks.lock);
    cancel_untaken_subdirectories(tasks, job, retired);
    signal_work(tasks, 0);  // the window may have room again
  }
  retired.take_results_of(&job);
  retired.jobs.push_back(std::move(directory.job));
  if (directory.listing != nullptr) retired.listings.push_back(ReadListing{job.reader, std::move(directory.listing)});
  directory.handle.reset();
  retire(tasks, retired);
}

void read_ahead_stop(const std::vector<ReadAheadJob*>& walked) {
  expect_walk();
  Scheduler& tasks = scheduler();
  Discarded given_back;
  SpinningLock guard(tasks.lock);
  tasks.stopped = true;
  for (ReadAheadJob* job : walked) cancel_untaken_subdirectories(tasks, *job, given_back);
  given_back.take_all_of(tasks.retired);
  given_back.take_all_of(walk_retired());
  signal_work(tasks, 0);
  // What the workers are reading now is dropped when they are done with it;
  // a worker stuck in a directory that hangs is not waited for long.
  tasks.walk_waiting = true;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (tasks.reading > 0 && tasks.job_done.wait_until(guard, give_up) == std::cv_status::no_timeout) {
  }
  tasks.walk_waiting = false;
  guard.unlock();
}

bool read_ahead_close_directory(TakenDirectory* directory) {
  Scheduler& tasks = scheduler();
  ReadAheadJob& job = *directory->job;
  expect_walk(&job);
  if (job.next_segment != nullptr) return false;
  {
    SpinningLock guard(tasks.lock);
    if (!tasks.stopped || tasks.reading > 0) return false;
  }
  job.handle.reset();
  directory->handle.reset();
  return true;
}
