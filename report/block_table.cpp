#include "block_table.h"

#include <string.h>

#include "../numfmt/numfmt.h"
#include "../platform/output.h"
#include "../scan/scan_totals.h"

static const uint64_t FIRST_BLOCK_SIZE = 512;
static const uint64_t LAST_STANDARD_BLOCK_SIZE = 65536;

// The bytes of its last block that a file of `average` bytes leaves empty,
// as the single-precision block count gives it: from 1 to a whole block.
static uint32_t slack_of(uint64_t average, uint64_t block_size, float* blocks) {
  // The quotient is exact, the block size being a power of two; it is then
  // rounded once, to single precision.
  *blocks = (float)((long double)average / (long double)block_size);
  const uint64_t whole_blocks = (uint64_t)*blocks;  // never negative: truncation is the floor
  const long double fraction = (long double)*blocks - (long double)whole_blocks;
  return (uint32_t)((1.0L - fraction) * (long double)block_size);
}

void print_block_table(uint64_t average, uint32_t allocation_unit) {
  const uint32_t unit_in_k = allocation_unit >> 10;
  const uint64_t last_block_size =
      allocation_unit > LAST_STANDARD_BLOCK_SIZE ? allocation_unit : LAST_STANDARD_BLOCK_SIZE;

  print_stdout("\n\nBlock Size     Blocks/Avg File    Slack Space/Avg File     Wasted Space");
  print_stdout("  \n=======================================================================");

  for (uint64_t block_size = FIRST_BLOCK_SIZE; block_size <= last_block_size; block_size *= 2) {
    float blocks;
    const uint32_t slack = slack_of(average, block_size, &blocks);

    // Copied at once: the slack's text below reuses format_grouped's buffer.
    char wasted_text[GROUPED_TEXT_SIZE];
    const char* wasted = format_grouped((int64_t)(scan_totals.file_count * slack), 0);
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
