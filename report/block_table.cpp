#include "block_table.h"

#include <string.h>

#include "../numfmt/extended_real.h"
#include "../numfmt/numfmt.h"
#include "../platform/output.h"
#include "../scan/scan_totals.h"

static const uint64_t FIRST_BLOCK_SIZE = 512;
static const uint16_t FIRST_BLOCK_BITS = 9;
static const uint64_t LAST_STANDARD_BLOCK_SIZE = 65536;

void print_block_table(uint64_t average, uint32_t allocation_unit) {
  const uint32_t unit_in_k = allocation_unit >> 10;
  const uint64_t last_block_size =
      allocation_unit > LAST_STANDARD_BLOCK_SIZE ? allocation_unit : LAST_STANDARD_BLOCK_SIZE;

  print_stdout("\n\nBlock Size     Blocks/Avg File    Slack Space/Avg File     Wasted Space");
  print_stdout("  \n=======================================================================");

  uint16_t block_bits = FIRST_BLOCK_BITS;
  for (uint64_t block_size = FIRST_BLOCK_SIZE; block_size <= last_block_size; block_size *= 2, ++block_bits) {
    float blocks;
    const uint32_t slack = extended_block_slack(average, block_bits, &blocks);

    // Copied at once: the slack's text below reuses format_grouped's buffer.
    char wasted_text[WIDE_GROUPED_TEXT_SIZE];
    const char* wasted = format_grouped_wide(wide_product(scan_totals.file_count, slack), 0);
    strcpy(wasted_text, wasted != 0 ? wasted : "(null)");

    const char* marker = (block_size >> 10) == unit_in_k ? "*" : "";
    const char* slack_text = format_grouped(slack, 0);
    const char* blocks_text = format_real(blocks, "%8.3lf", 0);
    const bool in_bytes = block_size < 1024;
    const unsigned long size_shown = (unsigned long)(in_bytes ? block_size : block_size >> 10);

    print_stdout("\n%4lu%-8s\t%s\t%10s bytes%17s bytes %s", size_shown, in_bytes ? " bytes" : "K",
                 blocks_text, slack_text, wasted_text, marker);
  }
}
