// Standard input and output are the same open file, or the same terminal,
// as the streams of the process that stands for this one's have them
// (launcher_streams.h): output is not redirected only where a person at
// mpirun's terminal reads it.

#include "../../platform/handles.h"
#include "launcher_streams.h"

namespace {

const uint8_t SHARED_ENTRY = 1;
const uint8_t OTHER_ENTRY = 2;

}  // namespace

void read_standard_handle_entries(uint8_t* input_entry, uint8_t* output_entry) {
  *input_entry = SHARED_ENTRY;
  *output_entry = input_and_output_are_one() ? SHARED_ENTRY : OTHER_ENTRY;
}
