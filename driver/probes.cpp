#include "probes.h"

#include "../platform/drive.h"
#include "../platform/handles.h"
#include "upper_case.h"

int16_t output_is_redirected() {
  uint8_t input_entry = 0;
  uint8_t output_entry = 0;
  read_standard_handle_entries(&input_entry, &output_entry);
  return input_entry != output_entry ? 1 : 0;
}

int16_t drive_is_valid(uint8_t letter) {
  const int8_t drive = (int8_t)(upper_case(letter) - 'A');
  if (drive < 0) return 0;
  const uint16_t saved = get_default_drive();
  select_default_drive((uint8_t)drive);
  const bool selected = (int16_t)get_default_drive() == drive;
  select_default_drive((uint8_t)saved);
  // Asked with the user's drive current again: the question may read the
  // disk, and a critical error there may end the program.
  return selected ? drive_is_present((uint8_t)drive) : 0;
}
