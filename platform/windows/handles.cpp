// Standard input and standard output are "the same open file" when both are
// the console: only then is there someone at the window to see the walk's
// progress line, as under DOS with neither redirected.

#include "../../platform/handles.h"
#include "console_handles.h"

namespace {

const uint8_t CONSOLE_ENTRY = 1;
const uint8_t OTHER_ENTRY = 2;

}  // namespace

void read_standard_handle_entries(uint8_t* input_entry, uint8_t* output_entry) {
  *input_entry = CONSOLE_ENTRY;
  *output_entry = input_and_output_are_console() ? CONSOLE_ENTRY : OTHER_ENTRY;
}
