#include "startup.h"

#include <algorithm>
#include <vector>

// The linker provides these bounds for a section whose name is an identifier.
extern "C" const StartupRoutine __start_morvelin_startup[] __attribute__((weak));
extern "C" const StartupRoutine __stop_morvelin_startup[] __attribute__((weak));

void run_startup_routines() {
  std::vector<StartupRoutine> routines(__start_morvelin_startup, __stop_morvelin_startup);
  std::stable_sort(routines.begin(), routines.end(),
                   [](const StartupRoutine& a, const StartupRoutine& b) { return a.priority < b.priority; });
  for (const StartupRoutine& entry : routines) entry.routine();
}
