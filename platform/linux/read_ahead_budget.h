// What the reading ahead may take of the process: workers, as processors
// to spare and the limits allow, and open directories, within the limit on
// open files.
#ifndef MORVELIN_PLATFORM_LINUX_READ_AHEAD_BUDGET_H
#define MORVELIN_PLATFORM_LINUX_READ_AHEAD_BUDGET_H

// How many workers to start: one fewer than the processors this process
// may run on, no more than the address space has room for, and none when
// the process may open too few files. A build with the tests takes the
// number from MORVELIN_TEST_WORKERS when it is set.
unsigned read_ahead_worker_count();

// Whether the reading ahead may open one more directory.
bool may_open_directory();

// The kernel grows a process's descriptor table by doubling it, and makes
// every thread that opens a file wait while it does; growing it once, to
// its full size, before the workers start spares them those waits. Cheap
// only while the process has a single thread: with more, each growth
// waits for an RCU grace period.
void grow_descriptor_table();

#endif
