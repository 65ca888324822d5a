// The default drive, as the machine's description sets it.

#include "../../platform/drive.h"

#include "sim_machine.h"

uint16_t get_default_drive() { return sim_machine().default_drive; }

uint16_t select_default_drive(uint8_t drive) {
  SimMachine& machine = sim_machine();
  if (drive < SIM_DRIVE_COUNT && machine.drives[drive].present) machine.default_drive = drive;
  return SIM_DRIVE_COUNT;  // as with LASTDRIVE=Z
}
