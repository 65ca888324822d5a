// The free-space query, as the machine's description answers it.

#include "../../platform/disk.h"

#include "sim_machine.h"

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
