// DOS's free-space query: AX is 0FFFFh for a drive it cannot answer for,
// which is DISK_FREE_UNKNOWN as it stands.

#include "../../platform/disk.h"

#include "calls.h"

void get_disk_free_space(uint8_t drive_number, DiskFreeInfo* info) {
  Registers registers = {function_ax(DOS_GET_DISK_FREE_SPACE), 0, 0, drive_number};
  dos_call(&registers);
  info->sectors_per_cluster = registers.ax;
  info->available_clusters = registers.bx;
  info->bytes_per_sector = registers.cx;
  info->total_clusters = registers.dx;
}
