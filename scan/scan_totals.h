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

#endif
