#include "../hosted/address_wait.h"

#include "windows_api.h"

// WaitOnAddress compares the word's bytes in place: an atomic int is an int.
static_assert(sizeof(std::atomic<int>) == sizeof(int), "a word to wait on");

void wait_while_equal(std::atomic<int>* word, int value) {
  WaitOnAddress(reinterpret_cast<volatile VOID*>(word), &value, sizeof value, INFINITE);
}

void wake_one_waiter(std::atomic<int>* word) { WakeByAddressSingle(reinterpret_cast<PVOID>(word)); }

void wake_all_waiters(std::atomic<int>* word) { WakeByAddressAll(reinterpret_cast<PVOID>(word)); }
