// The DOS services the system calls, each wrapped once: a set carry flag
// becomes the error number through DOS's table of codes.

#include <string.h>

#include "../../platform/country.h"
#include "../../platform/disk.h"
#include "../../platform/drive.h"
#include "../../platform/errors.h"
#include "../../platform/find.h"
#include "../../platform/handles.h"
#include "../common/dos_error_map.h"
#include "dos_calls.h"

namespace {

const uint16_t HANDLE_TABLE_POINTER = 0x34;  // in the program segment prefix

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

uint16_t get_default_drive() {
  Registers registers = {0x1900, 0, 0, 0};
  dos_call(&registers);
  return registers.ax & 0xFF;
}

uint16_t select_default_drive(uint8_t drive) {
  Registers registers = {0x0E00, 0, 0, drive};
  dos_call(&registers);
  return registers.ax & 0xFF;
}

int16_t find_first(const char* pattern, uint8_t attribute_mask, const FindRecord*, FindRecord* record) {
  Registers registers = {0x4E00, 0, attribute_mask, near_offset(pattern)};
  return search(&registers, record);
}

int16_t find_next(FindRecord* record) {
  Registers registers = {0x4F00, 0, 0, 0};
  return search(&registers, record);
}

void get_disk_free_space(uint8_t drive_number, DiskFreeInfo* info) {
  Registers registers = {0x3600, 0, 0, drive_number};
  dos_call(&registers);
  info->sectors_per_cluster = registers.ax;
  info->available_clusters = registers.bx;
  info->bytes_per_sector = registers.cx;
  info->total_clusters = registers.dx;
}

int16_t get_country_info(CountryInfo* info) {
  // Some DOSes fill only part of the record.
  memset(info, 0, sizeof *info);
  Registers registers = {0x3800, 0, 0, near_offset(info)};
  if (dos_call(&registers)) return 1;
  memset(info, 0, sizeof *info);
  return 0;
}

void read_standard_handle_entries(uint8_t* input_entry, uint8_t* output_entry) {
  const uint16_t psp = program_segment();
  const uint16_t table_offset = far_word(psp, HANDLE_TABLE_POINTER);
  const uint16_t table_segment = far_word(psp, HANDLE_TABLE_POINTER + 2);
  *input_entry = far_byte(table_segment, table_offset);
  *output_entry = far_byte(table_segment, (uint16_t)(table_offset + 1));
}
