// The summary lines of the drive report.
#ifndef MORVELIN_REPORT_SUMMARY_H
#define MORVELIN_REPORT_SUMMARY_H

#include <stdint.h>

#include "../numfmt/wide_uint.h"
#include "../platform/disk.h"
#include "../scan/scan_totals.h"
#include "statistics.h"

struct DriveSpace {
  uint32_t allocation_unit;  // 0 when the free-space query had no answer
  // Wide, as a host's clusters times their size may pass 64 bits.
  WideUint available_bytes;
};

// What the free-space query's answer `info` tells of the drive's space.
DriveSpace drive_space_of(const DiskFreeInfo& info);

void print_summary(const ScanTotals& totals, const FileSizeStatistics& statistics, const DriveSpace& space);

#endif
