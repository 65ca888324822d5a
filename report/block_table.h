// The table of the slack an average file leaves for each block size.
#ifndef MORVELIN_REPORT_BLOCK_TABLE_H
#define MORVELIN_REPORT_BLOCK_TABLE_H

#include <stdint.h>

#include "../numfmt/wide_uint.h"

// The rows of the block table and of the exact one: blocks of 512 bytes
// (FIRST_BLOCK_BITS of scan/size_profile.h) and twice as many a row, up to
// 64K, and on to the allocation unit when that is larger.
inline uint64_t last_block_size(uint32_t allocation_unit) {
  const uint64_t last_standard = 65536;
  return allocation_unit > last_standard ? allocation_unit : last_standard;
}

// The row marked as the drive's: the one of its unit in whole K, so that
// every unit below 1K, 0 (unknown) included, marks the 512-byte row.
inline bool is_drive_row(uint64_t block_size, uint32_t allocation_unit) {
  return (block_size >> 10) == (allocation_unit >> 10);
}

// One row: what blocks of `block_size` bytes would leave of the average file.
struct BlockTableRow {
  uint64_t block_size;
  float blocks;     // the average file in blocks
  uint32_t slack;   // of the average file's last block
  WideUint wasted;  // the slack times the files
  bool is_allocation_unit;  // the row marked "*"
};

// Row `index` (0 for 512 bytes) of the table for `average` bytes per file
// over `file_count` files on a drive of `allocation_unit` (0: unknown,
// marks 512); false past the last row, at 64K or the allocation unit when
// that is larger.
bool block_table_row(uint64_t average, uint64_t file_count, uint32_t allocation_unit, uint16_t index,
                     BlockTableRow* row);

// Writes the table for `average` bytes per file over scan_totals.file_count
// files, marking the row of `allocation_unit` (0: unknown, marks 512).
void print_block_table(uint64_t average, uint32_t allocation_unit);

#endif
