// Removing what a test process made for all its tests even when the
// process does not end as it should: killed at a test runner's timeout, or
// crashed, it runs no destructors.
#ifndef MORVELIN_TESTS_LINUX_REMOVED_WHEN_PROCESS_ENDS_H
#define MORVELIN_TESTS_LINUX_REMOVED_WHEN_PROCESS_ENDS_H

#include <string>

// Removes `path`, and all below it, once this process has ended, however
// it ends. A process of its own waits for that outside this one's tree of
// processes, which a runner's timeout kills whole.
void remove_when_process_ends(const std::string& path);

#endif
