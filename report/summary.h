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

// The numbers of the summary's lines 1 to 7, in their order.
enum SummaryNumber {
  USED_BYTES,
  AVAILABLE_BYTES,
  ALLOCATION_UNIT,
  DIRECTORIES,
  USER_FILES,
  TOTAL_FILES,
  AVERAGE_SIZE,
  SUMMARY_NUMBERS
};

// Number `which` of the summary, which its text and the document for
// scripts show.
WideUint summary_number(const ScanTotals& totals, const FileSizeStatistics& statistics, const DriveSpace& space,
                        int which);

void print_summary(const ScanTotals& totals, const FileSizeStatistics& statistics, const DriveSpace& space);

#endif
