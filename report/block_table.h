// The table of the slack an average file leaves for each block size.
#ifndef MORVELIN_REPORT_BLOCK_TABLE_H
#define MORVELIN_REPORT_BLOCK_TABLE_H

#include <stdint.h>

#include "../numfmt/wide_uint.h"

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
