// Routines that the start-up sequence runs before the entry point, in
// ascending order of priority. The platform's own run below 100.
// Part of the platform contract, which contract.h sets out whole.
#ifndef MORVELIN_PLATFORM_STARTUP_H
#define MORVELIN_PLATFORM_STARTUP_H

#include "platform_config.h"  // PLATFORM_STARTUP_ROUTINE

#define STARTUP_ROUTINE(function, priority) PLATFORM_STARTUP_ROUTINE(function, priority)

#endif
