// A lock for work held for a few moves at a time by many threads: it spins
// a while before it sleeps, since a thread that slept for it takes longer
// to wake than the wait, and it sleeps in the end, since spinning on while
// the holder is off its processor helps nobody.
#ifndef MORVELIN_PLATFORM_HOSTED_SPINNING_MUTEX_H
#define MORVELIN_PLATFORM_HOSTED_SPINNING_MUTEX_H

#include <assert.h>

#include <atomic>
#include <thread>

#include "address_wait.h"
#include "thread_annotations.h"

// A moment's pause in a busy wait, without a system call.
inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
}

// How many times a busy wait looks again, with a pause between looks,
// before it sleeps: this lock's waiter, and the walk waiting for a
// directory a worker is reading (read_ahead.cpp). About as long as a lock
// here is held at worst: a waiter then seldom sleeps while the holder
// runs, since a futex sleep and wake-up on every contended take cost more
// than the wait and kept the workers waiting on one another
// (doc/benchmarks.md); a wait longer than that finds the holder off its
// processor, where spinning on helps nobody. About 0.6 ms on an AMD EPYC,
// whose pause is long, less where a pause is short.
const unsigned SPINS_BEFORE_SLEEP = 20000;

class CAPABILITY("mutex") SpinningMutex {
 public:
  void lock() ACQUIRE() {
    take();
#ifndef NDEBUG
    holder_.store(std::this_thread::get_id(), std::memory_order_relaxed);
#endif
  }
  void unlock() RELEASE() {
#ifndef NDEBUG
    holder_.store(std::thread::id(), std::memory_order_relaxed);
#endif
    if (state_.exchange(FREE, std::memory_order_release) == WAITED_FOR) {
      wake_one_waiter(&state_);
    }
  }
  // The calling thread holds the lock: said where the locking checks cannot
  // see it (a function called back through a pointer), which take it as
  // said. A build without NDEBUG checks it, and stops the program if not.
  void assert_held() const ASSERT_CAPABILITY(this) {
#ifndef NDEBUG
    assert(holder_.load(std::memory_order_relaxed) == std::this_thread::get_id() && "the caller holds the lock");
#endif
  }

 private:
  void take() {
    for (unsigned spin = 0; spin < SPINS_BEFORE_SLEEP; ++spin) {
      int expected = FREE;
      if (state_.load(std::memory_order_relaxed) == FREE &&
          state_.compare_exchange_weak(expected, HELD, std::memory_order_acquire)) {
        return;
      }
      relax();
    }
    // Marked as waited for, so that the holder wakes a sleeper.
    while (state_.exchange(WAITED_FOR, std::memory_order_acquire) != FREE) {
      wait_while_equal(&state_, WAITED_FOR);
    }
  }

  enum { FREE, HELD, WAITED_FOR };
  std::atomic<int> state_{FREE};
#ifndef NDEBUG
  // Only the holder writes its own id here, and only it reads it back as
  // its own: relaxed is enough.
  std::atomic<std::thread::id> holder_{};
#endif
};

// Holds a SpinningMutex for its scope, and lets go of it and takes it again
// within it: a condition variable waits with it.
class SCOPED_CAPABILITY SpinningLock {
 public:
  explicit SpinningLock(SpinningMutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
  ~SpinningLock() RELEASE() {
    if (held_) mutex_.unlock();
  }
  SpinningLock(const SpinningLock&) = delete;
  SpinningLock& operator=(const SpinningLock&) = delete;
  void lock() ACQUIRE() {
    mutex_.lock();
    held_ = true;
  }
  void unlock() RELEASE() {
    held_ = false;
    mutex_.unlock();
  }

 private:
  SpinningMutex& mutex_;
  bool held_ = true;
};

#endif
