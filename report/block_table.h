// The table of the slack an average file leaves for each block size.
#ifndef MORVELIN_REPORT_BLOCK_TABLE_H
#define MORVELIN_REPORT_BLOCK_TABLE_H

#include <stdint.h>

// Writes the table for `average` bytes per file over scan_totals.file_count
// files, marking the row of `allocation_unit` (0: unknown, marks 512).
void print_block_table(uint64_t average, uint32_t allocation_unit);

#endif
