// The default drive, as DOS keeps it, and whether a drive it took is there.

#include "../../platform/drive.h"

#include "../../platform/disk.h"
#include "../../platform/find.h"
#include "../dos_like/absent_drive.h"
#include "calls.h"
#include "far_memory.h"

uint16_t get_default_drive() {
  Registers registers = {function_ax(DOS_GET_CURRENT_DISK), 0, 0, 0};
  dos_call(&registers);
  return registers.ax & 0xFF;
}

uint16_t select_default_drive(uint8_t drive) {
  Registers registers = {function_ax(DOS_SELECT_DISK), 0, 0, drive};
  dos_call(&registers);
  return registers.ax & 0xFF;
}

namespace {

// Read-only, hidden, system, directory and archive entries.
const uint16_t EVERY_ENTRY = 0x37;

}  // namespace

// The root's search comes first: it reads a directory sector that the walk
// then finds in DOS's buffers, where the free-space query may count the
// clusters of the whole FAT, as the report asks it again. The search's
// record is a scratch one, and the transfer address is put back for the walk.
int16_t drive_is_present(uint8_t drive) {
  char pattern[] = "A:\\*.*";
  pattern[0] = (char)(pattern[0] + drive);
  FindRecord scratch;
  uint16_t saved_segment;
  uint16_t saved_offset;
  get_transfer_address(&saved_segment, &saved_offset);
  set_transfer_address(program_segment(), near_offset(&scratch));
  Registers search = {function_ax(DOS_FIND_FIRST), 0, EVERY_ENTRY, near_offset(pattern)};
  const bool found = dos_call(&search);
  set_transfer_address(saved_segment, saved_offset);
  if (found || !root_search_code_means_no_drive(search.ax)) return 1;

  DiskFreeInfo space;
  get_disk_free_space((uint8_t)(drive + 1), &space);
  return space.sectors_per_cluster != DISK_FREE_UNKNOWN ? 1 : 0;
}
