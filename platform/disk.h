// Free-space query of a drive.
// Part of the platform contract, which contract.h sets out whole.
#ifndef MORVELIN_PLATFORM_DISK_H
#define MORVELIN_PLATFORM_DISK_H

#include <stdint.h>

// Marks, in sectors_per_cluster, a query that could not be answered.
enum : uint32_t { DISK_FREE_UNKNOWN = 0xFFFF };

// The answer of the free-space query. Under DOS every field holds 16 bits;
// they are wider here so that a large disk's answer arrives whole.
struct DiskFreeInfo {
  uint64_t available_clusters;
  uint64_t total_clusters;
  uint32_t bytes_per_sector;
  uint32_t sectors_per_cluster;  // DISK_FREE_UNKNOWN when there is no answer
};

// Fills `info` for `drive_number` (1 is A:, never 0).
void get_disk_free_space(uint8_t drive_number, DiskFreeInfo* info);

#endif
