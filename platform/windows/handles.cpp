// Standard input and standard output are "the same open file" when both are
// the console: only then is there someone at the window to see the walk's
// progress line, as under DOS with neither redirected.

#include "windows_api.h"

#include "../../platform/handles.h"

namespace {

const uint8_t CONSOLE_ENTRY = 1;
const uint8_t OTHER_ENTRY = 2;

bool is_console(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

void read_standard_handle_entries(uint8_t* input_entry, uint8_t* output_entry) {
  const bool both = is_console(STD_INPUT_HANDLE) && is_console(STD_OUTPUT_HANDLE);
  *input_entry = CONSOLE_ENTRY;
  *output_entry = both ? CONSOLE_ENTRY : OTHER_ENTRY;
}
