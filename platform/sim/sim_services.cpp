// The DOS services other than the directory search, as the machine's
// description answers them.

#include <stdlib.h>
#include <string.h>

#include "../../platform/country.h"
#include "../../platform/disk.h"
#include "../../platform/drive.h"
#include "../../platform/handles.h"
#include "../../platform/heap.h"
#include "sim_machine.h"

uint16_t get_default_drive() { return sim_machine().default_drive; }

uint16_t select_default_drive(uint8_t drive) {
  SimMachine& machine = sim_machine();
  if (drive < SIM_DRIVE_COUNT && machine.drives[drive].present) machine.default_drive = drive;
  return SIM_DRIVE_COUNT;  // as with LASTDRIVE=Z
}

void get_disk_free_space(uint8_t drive_number, DiskFreeInfo* info) {
  const SimMachine& machine = sim_machine();
  const unsigned drive = drive_number - 1u;
  *info = DiskFreeInfo{};
  if (drive >= SIM_DRIVE_COUNT || !machine.drives[drive].present || !machine.drives[drive].free_space_answered) {
    info->sectors_per_cluster = DISK_FREE_UNKNOWN;
    return;
  }
  const SimDrive& answer = machine.drives[drive];
  info->sectors_per_cluster = answer.sectors_per_cluster;
  info->available_clusters = answer.available_clusters;
  info->bytes_per_sector = answer.bytes_per_sector;
  info->total_clusters = answer.total_clusters;
}

int16_t get_country_info(CountryInfo* info) {
  const SimMachine& machine = sim_machine();
  if (machine.country_fails) return 0;
  memset(info, 0, sizeof *info);
  memcpy(info->currency_symbol, "$", 2);
  info->thousands_separator[0] = machine.thousands_separator;
  info->decimal_separator[0] = machine.decimal_separator;
  info->date_separator[0] = '-';
  info->time_separator[0] = ':';
  info->currency_digits = 2;
  info->data_list_separator[0] = ',';
  return 1;
}

void read_standard_handle_entries(uint8_t* input_entry, uint8_t* output_entry) {
  // The console is the first system file table entry; a redirected handle
  // has one of its own.
  *input_entry = 1;
  *output_entry = sim_machine().redirected ? 3 : 1;
}

void* heap_allocate(uint16_t size) {
  SimMachine& machine = sim_machine();
  if (machine.heap_limited) {
    if (machine.heap_blocks_left == 0) return 0;
    --machine.heap_blocks_left;
  }
  return malloc(size);
}

void heap_release(void* block) { free(block); }
