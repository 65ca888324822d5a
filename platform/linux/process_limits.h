// What the process makes of the limits it was started under, before the
// walk begins.
#ifndef MORVELIN_PLATFORM_LINUX_PROCESS_LIMITS_H
#define MORVELIN_PLATFORM_LINUX_PROCESS_LIMITS_H

// Raises the soft limit on open files towards the hard one, for deep
// walks; under a limit on the address space, lets the threads share one
// malloc arena; and makes running out of memory anywhere end the run with
// a message.
void fit_process_to_limits();

#endif
