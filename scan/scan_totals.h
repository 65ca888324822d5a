// The running totals of one run: the walk adds to them, the report reads them.
#ifndef MORVELIN_SCAN_SCAN_TOTALS_H
#define MORVELIN_SCAN_SCAN_TOTALS_H

#include <stdint.h>

#include "../numfmt/wide_uint.h"

struct ScanTotals {
  int16_t quiet;  // nonzero: no progress line on the console
  WideUint sum_of_squares;
  WideUint total_bytes;  // files of up to 2^63 - 1 bytes each add up past 64 bits
  uint64_t file_count;
  uint64_t directory_count;  // subdirectory entries and "." and ".." entries
};

extern ScanTotals scan_totals;

// Counts a file of `size` bytes that takes `allocated` bytes on the drive
// (`allocation_known` false where the system does not say): in the totals,
// and in the size profile when it is enabled.
void scan_count_file(uint64_t size, uint64_t allocated, bool allocation_known);

// Adds the totals of another part of the same walk to `into`, exactly.
void scan_totals_add(ScanTotals* into, const ScanTotals& part);

#endif
