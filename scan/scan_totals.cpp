#include "scan_totals.h"

#include "size_profile.h"

ScanTotals scan_totals;

void scan_count_file(uint64_t size, uint64_t allocated, bool allocation_known) {
  ++scan_totals.file_count;
  wide_add_u64(&scan_totals.total_bytes, size);
  wide_add_square(&scan_totals.sum_of_squares, size);
  if (size_profile.enabled) size_profile_add(size, allocated, allocation_known);
}

void scan_totals_add(ScanTotals* into, const ScanTotals& part) {
  wide_add(&into->sum_of_squares, part.sum_of_squares);
  wide_add(&into->total_bytes, part.total_bytes);
  into->file_count += part.file_count;
  into->directory_count += part.directory_count;
}
