#include "statistics.h"

FileSizeStatistics compute_statistics(const ScanTotals& totals) {
  FileSizeStatistics result = {0, 0, 0.0f};
  const uint64_t n = totals.file_count;
  if (n == 0) return result;

  result.average_size = totals.total_bytes / n;

  if (n > 1) {
    // (n * S - T * T) / (n * (n - 1)), exactly; the numerator is never negative.
    WideUint numerator = wide_multiply(totals.sum_of_squares, n);
    wide_subtract(&numerator, wide_product(totals.total_bytes, totals.total_bytes));
    const WideUint variance = wide_divide(numerator, wide_product(n, n - 1));
    result.standard_deviation = wide_square_root(variance);
  }

  if (result.average_size != 0) {
    // Extended precision throughout, rounded once when stored as single.
    const long double ratio = (long double)result.standard_deviation / (long double)result.average_size;
    result.deviation_percentage = (float)(ratio * (long double)100.0f);
  }
  return result;
}
