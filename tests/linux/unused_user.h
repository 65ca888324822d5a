// A user ID that no account and no process on the machine has, for a run
// whose per-user limits must count the run's own processes alone.
#ifndef MORVELIN_TESTS_LINUX_UNUSED_USER_H
#define MORVELIN_TESTS_LINUX_UNUSED_USER_H

#include <sys/types.h>

// An ID with no passwd entry, no group entry of the same number, and no
// process running with it as any of its user IDs; 0 when none was found.
// Drawn at random from a wide range, so that suites running side by side
// do not choose the same one.
uid_t unused_user_id();

// Whether any process now has `user` as its real, effective, saved or
// filesystem user ID.
bool any_process_runs_as(uid_t user);

#endif
