// Start-up routines for hosted builds: each registration puts a record into
// one linker section, which run_startup_routines() sorts and runs.
#ifndef MORVELIN_PLATFORM_HOSTED_STARTUP_H
#define MORVELIN_PLATFORM_HOSTED_STARTUP_H

#include <stdint.h>

struct StartupRoutine {
  uint16_t priority;
  void (*routine)();
};

#define PLATFORM_STARTUP_ROUTINE(function, priority)                          \
  __attribute__((used, section("morvelin_startup"), aligned(sizeof(void*)))) \
  static const StartupRoutine startup_routine_##function = {priority, function};

// Runs every registered routine once, lowest priority first.
void run_startup_routines();

#endif
