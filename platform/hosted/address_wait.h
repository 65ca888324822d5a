// Sleeping on a word of memory until another thread changes it and says
// so: what the host's kernel offers for a lock to sleep on.
#ifndef MORVELIN_PLATFORM_HOSTED_ADDRESS_WAIT_H
#define MORVELIN_PLATFORM_HOSTED_ADDRESS_WAIT_H

#include <atomic>

// Sleeps while `word` holds `value`; may return early, so the caller looks
// again.
void wait_while_equal(std::atomic<int>* word, int value);

// Wakes one thread sleeping on `word`, if any.
void wake_one_waiter(std::atomic<int>* word);

// Wakes every thread sleeping on `word`.
void wake_all_waiters(std::atomic<int>* word);

#endif
