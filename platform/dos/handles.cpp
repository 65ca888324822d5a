// The process handle table, which the program segment prefix points to.

#include "../../platform/handles.h"

#include "far_memory.h"

namespace {

const uint16_t HANDLE_TABLE_POINTER = 0x34;  // in the program segment prefix

}  // namespace

void read_standard_handle_entries(uint8_t* input_entry, uint8_t* output_entry) {
  const uint16_t psp = program_segment();
  const uint16_t table_offset = far_word(psp, HANDLE_TABLE_POINTER);
  const uint16_t table_segment = far_word(psp, HANDLE_TABLE_POINTER + 2);
  *input_entry = far_byte(table_segment, table_offset);
  *output_entry = far_byte(table_segment, (uint16_t)(table_offset + 1));
}
