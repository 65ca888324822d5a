#include "statistics.h"

#include "../numfmt/extended_real.h"

FileSizeStatistics compute_statistics(const ScanTotals& totals) {
  FileSizeStatistics result = {0, 0, 0.0f};
  const uint64_t n = totals.file_count;
  if (n == 0) return result;

  // At most the largest file: 64 bits hold it.
  result.average_size = wide_low_u64(wide_divide(totals.total_bytes, wide_from_u64(n)));

  if (n > 1) {
    // (n * S - T * T) / (n * (n - 1)), exactly; the numerator is never negative.
    WideUint numerator = wide_multiply(totals.sum_of_squares, n);
    wide_subtract(&numerator, wide_multiply_wide(totals.total_bytes, totals.total_bytes));
    const WideUint variance = wide_divide(numerator, wide_product(n, n - 1));
    result.standard_deviation = wide_square_root(variance);
  }

  if (result.average_size != 0) {
    result.deviation_percentage = extended_percentage(result.standard_deviation, result.average_size);
  }
  return result;
}
