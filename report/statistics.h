// The file size statistics of a walk, from its three running sums alone.
#ifndef MORVELIN_REPORT_STATISTICS_H
#define MORVELIN_REPORT_STATISTICS_H

#include <stdint.h>

#include "../scan/scan_totals.h"

struct FileSizeStatistics {
  uint64_t average_size;        // truncated
  uint64_t standard_deviation;  // of the sample, truncated
  float deviation_percentage;   // of the average size
};

FileSizeStatistics compute_statistics(const ScanTotals& totals);

#endif
