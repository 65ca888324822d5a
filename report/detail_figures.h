// The figures of the report's detailed sections, worked out once from the
// walk's size profile: the text and the document written for scripts both
// show these.
#ifndef MORVELIN_REPORT_DETAIL_FIGURES_H
#define MORVELIN_REPORT_DETAIL_FIGURES_H

#include <stdint.h>

#include "../numfmt/wide_uint.h"
#include "../scan/scan_totals.h"
#include "../scan/size_profile.h"

// One row of the exact table: what blocks of `block_size` bytes would take
// for the files as they are.
struct BlockRowFigures {
  uint64_t block_size;
  WideUint blocks;  // each file's size in blocks, rounded up; 0 bytes take none
  WideUint space;   // blocks times the block size
  WideUint slack;   // the space less the files' bytes
  uint16_t slack_tenths;     // the slack in tenths of a percent of the space
  bool is_allocation_unit;   // marked as the block table marks the drive's row
};

// One size class: files of `size_class` bits, 0 bytes for class 0, else
// from 2^(size_class - 1) to 2^size_class - 1 bytes.
struct SizeClassFigures {
  uint16_t size_class;
  uint64_t files;
  uint16_t file_tenths;        // of all files
  uint16_t cumulative_tenths;  // of all files, this class and those below it
  WideUint bytes;
  uint16_t byte_tenths;  // of all bytes
};

enum : uint16_t { NO_SIZE_CLASS = SIZE_CLASSES };

struct DetailFigures {
  uint16_t block_rows;
  BlockRowFigures rows[BLOCK_ROWS];
  // The classes from the smallest that holds a file to the largest; none
  // when there are no files.
  uint16_t class_count;
  SizeClassFigures classes[SIZE_CLASSES];
  uint64_t largest_class_files;
  // The classes that hold the median file, the 90th and the 99th
  // percentile file and the median byte (NO_SIZE_CLASS when there is none).
  uint16_t median_file_class;
  uint16_t percentile_90_class;
  uint16_t percentile_99_class;
  uint16_t median_byte_class;
  // The space the files take now: as the system told it for each file, or
  // else the drive's own row of the exact table; unknown without either.
  bool allocated_known;
  bool allocated_from_row;
  WideUint allocated_bytes;
};

// Fills `figures` for the walk's `totals` and `profile` on a drive whose
// allocation unit is `allocation_unit` (0: unknown). The rows go from 512
// bytes up to 64K, and on to the allocation unit when that is larger.
void compute_detail_figures(const ScanTotals& totals, const SizeProfile& profile, uint32_t allocation_unit,
                            DetailFigures* figures);

#endif
