// Find first and find next, each wrapped once: a set carry flag becomes the
// error number through DOS's table of codes.

#include "../../platform/find.h"

#include "../../platform/errors.h"
#include "../dos_like/dos_error_map.h"
#include "calls.h"
#include "far_memory.h"

namespace {

int16_t fail_with(uint16_t dos_code) {
  set_error_number(error_number_from_dos_code(dos_code));
  return -1;
}

// Runs a find call with the transfer address on `record`, and puts the
// previous transfer address back.
int16_t search(Registers* registers, FindRecord* record) {
  uint16_t saved_segment;
  uint16_t saved_offset;
  get_transfer_address(&saved_segment, &saved_offset);
  set_transfer_address(program_segment(), near_offset(record));
  const bool found = dos_call(registers);
  set_transfer_address(saved_segment, saved_offset);
  return found ? 0 : fail_with(registers->ax);
}

}  // namespace

int16_t find_first(const char* pattern, uint8_t attribute_mask, const FindRecord*, FindRecord* record) {
  Registers registers = {function_ax(DOS_FIND_FIRST), 0, attribute_mask, near_offset(pattern)};
  return search(&registers, record);
}

int16_t find_next(FindRecord* record) {
  Registers registers = {function_ax(DOS_FIND_NEXT), 0, 0, 0};
  return search(&registers, record);
}
