// The lock's check that its caller holds it, which only a build without
// NDEBUG makes: this test is built so, whatever the build's type, and in a
// program of its own, since the lock is laid out otherwise without it.
#undef NDEBUG

#include "platform/hosted/spinning_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(SpinningMutexHeld, PassesForTheThreadThatHoldsIt) {
  SpinningMutex mutex;
  SpinningLock guard(mutex);
  mutex.assert_held();
  guard.unlock();
  guard.lock();
  mutex.assert_held();
}

void never_taken() {
  SpinningMutex mutex;
  mutex.assert_held();
}

void let_go() {
  SpinningMutex mutex;
  mutex.lock();
  mutex.unlock();
  mutex.assert_held();
}

void held_by_another_thread() {
  SpinningMutex mutex;
  std::atomic<bool> taken{false};
  std::atomic<bool> done{false};
  std::thread holder([&] {
    SpinningLock guard(mutex);
    taken = true;
    while (!done) relax();
  });
  while (!taken) relax();
  mutex.assert_held();
  done = true;
  holder.join();
}

TEST(SpinningMutexHeld, StopsAThreadThatDoesNotHoldIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* name;
    void (*run)();
  } cases[] = {{"never taken", never_taken}, {"let go", let_go}, {"held by another thread", held_by_another_thread}};
  for (const auto& example : cases) EXPECT_DEATH(example.run(), "the caller holds the lock") << example.name;
}

}  // namespace
