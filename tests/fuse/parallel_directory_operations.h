// Lets the kernel send look-ups and listings in one directory at once.
#ifndef MORVELIN_TESTS_FUSE_PARALLEL_DIRECTORY_OPERATIONS_H
#define MORVELIN_TESTS_FUSE_PARALLEL_DIRECTORY_OPERATIONS_H

struct fuse_session;

// Between mounting and the loop: routes the session's device traffic
// through a hook that grants the kernel's offer of parallel directory
// operations in the answer to its first request. libfuse 3.14 takes the
// offer into the connection's capabilities but never passes its wish on,
// so the kernel holds a lock on the directory for each look-up of a name it
// has not seen and for each listing request, and a filesystem whose answers
// take a while answers one of them at a time a directory. False when the
// hook could not be put in place.
bool allow_parallel_directory_operations(struct fuse_session* session);

#endif
