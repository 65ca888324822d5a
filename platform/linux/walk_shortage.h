// What the walk does when the process runs short: of stack for one more
// level, or of descriptors or memory that the reading ahead cannot give
// back. It never leaves a directory out for it, since that report would
// show less than the drive holds: it ends the run with a message instead.
#ifndef MORVELIN_PLATFORM_LINUX_WALK_SHORTAGE_H
#define MORVELIN_PLATFORM_LINUX_WALK_SHORTAGE_H

#include <stddef.h>

// The thread that walks calls this first, so that its stack is known.
void walk_stack_attach();

// Called for every directory, `depth` levels below the drive's root: ends
// the run when what is left of the stack might not hold one more level.
void walk_stack_check(size_t depth);

// Ends the run: the progress line blanked, a message that says why, and
// exit status 1.
[[noreturn]] void walk_cannot_go_on(int host_error);
[[noreturn]] void walk_cannot_go_on(const char* reason);

#endif
