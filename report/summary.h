// The summary lines of the drive report.
#ifndef MORVELIN_REPORT_SUMMARY_H
#define MORVELIN_REPORT_SUMMARY_H

#include <stdint.h>

#include "../scan/scan_totals.h"
#include "statistics.h"

struct DriveSpace {
  uint32_t allocation_unit;  // 0 when the free-space query had no answer
  uint64_t available_bytes;
};

void print_summary(const ScanTotals& totals, const FileSizeStatistics& statistics, const DriveSpace& space);

#endif
