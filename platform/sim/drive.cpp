// The default drive, as the machine's description sets it.

#include "../../platform/drive.h"

#include "../dos_like/absent_drive.h"
#include "sim_machine.h"

uint16_t get_default_drive() { return sim_machine().default_drive; }

uint16_t select_default_drive(uint8_t drive) {
  SimMachine& machine = sim_machine();
  if (drive < SIM_DRIVE_COUNT && machine.drives[drive].present) machine.default_drive = drive;
  return SIM_DRIVE_COUNT;  // as with LASTDRIVE=Z
}

// A declared drive answers as DOS answers for no drive when its description
// says so: `drive L none` and a root whose find first fails with such a code.
int16_t drive_is_present(uint8_t drive) {
  const SimMachine& machine = sim_machine();
  if (drive >= SIM_DRIVE_COUNT || !machine.drives[drive].present) return 0;
  const SimEntry& root = machine.entries[machine.drives[drive].root];
  if (!root.find_first_fails || !root_search_code_means_no_drive(root.find_first_code)) return 1;
  return machine.drives[drive].free_space_answered ? 1 : 0;
}
