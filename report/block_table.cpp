#include "block_table.h"

#include <string.h>

#include "../numfmt/extended_real.h"
#include "../numfmt/numfmt.h"
#include "../platform/output.h"
#include "../scan/scan_totals.h"
#include "../scan/size_profile.h"

bool block_table_row(uint64_t average, uint64_t file_count, uint32_t allocation_unit, uint16_t index,
                     BlockTableRow* row) {
  const uint16_t block_bits = (uint16_t)(FIRST_BLOCK_BITS + index);
  row->block_size = (uint64_t)1 << block_bits;
  if (row->block_size > last_block_size(allocation_unit)) return false;
  row->slack = extended_block_slack(average, block_bits, &row->blocks);
  row->wasted = wide_product(file_count, row->slack);
  row->is_allocation_unit = is_drive_row(row->block_size, allocation_unit);
  return true;
}

void print_block_table(uint64_t average, uint32_t allocation_unit) {
  print_stdout("\n\nBlock Size     Blocks/Avg File    Slack Space/Avg File     Wasted Space");
  print_stdout("  \n=======================================================================");

  BlockTableRow row;
  for (uint16_t index = 0; block_table_row(average, scan_totals.file_count, allocation_unit, index, &row); ++index) {
    // Copied at once: the slack's text below reuses format_grouped's buffer.
    char wasted_text[WIDE_GROUPED_TEXT_SIZE];
    const char* wasted = format_grouped_wide(row.wasted, 0);
    strcpy(wasted_text, wasted != 0 ? wasted : "(null)");

    const char* marker = row.is_allocation_unit ? "*" : "";
    const char* slack_text = format_grouped(row.slack, 0);
    const char* blocks_text = format_real(row.blocks, "%8.3lf", 0);
    const bool in_bytes = row.block_size < 1024;
    const unsigned long size_shown = (unsigned long)(in_bytes ? row.block_size : row.block_size >> 10);

    print_stdout("\n%4lu%-8s\t%s\t%10s bytes%17s bytes %s", size_shown, in_bytes ? " bytes" : "K",
                 blocks_text, slack_text, wasted_text, marker);
  }
}
