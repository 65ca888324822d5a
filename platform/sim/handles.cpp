// The process handle table, as a redirected standard output changes it.

#include "../../platform/handles.h"

#include "sim_machine.h"

void read_standard_handle_entries(uint8_t* input_entry, uint8_t* output_entry) {
  // The console is the first system file table entry; a redirected handle
  // has one of its own.
  *input_entry = 1;
  *output_entry = sim_machine().redirected ? 3 : 1;
}
