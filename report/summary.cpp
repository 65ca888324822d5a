#include "summary.h"

#include <string.h>

#include "../numfmt/numfmt.h"
#include "../platform/output.h"

// The narrowest the number column of lines 1 to 7 may be.
static const int NUMBER_COLUMN_WIDTH = 14;

enum SummaryNumber {
  USED_BYTES,
  AVAILABLE_BYTES,
  ALLOCATION_UNIT,
  DIRECTORIES,
  USER_FILES,
  TOTAL_FILES,
  AVERAGE_SIZE,
  SUMMARY_NUMBERS
};

// One number's grouped text, kept while the others are made.
struct NumberText {
  char text[GROUPED_TEXT_SIZE];
  bool present;  // false: the formatter had no memory, and "(null)" shows
};

static const char* plural(uint64_t value) { return value == 1 ? "" : "s"; }

static void keep_grouped(NumberText* kept, uint64_t value) {
  const char* text = format_grouped((int64_t)value, 0);
  kept->present = text != 0;
  if (kept->present) strcpy(kept->text, text);
}

static const char* shown(const NumberText& kept) { return kept.present ? kept.text : 0; }

void print_summary(const ScanTotals& totals, const FileSizeStatistics& statistics, const DriveSpace& space) {
  const uint64_t values[SUMMARY_NUMBERS] = {
      totals.total_bytes,
      space.available_bytes,
      space.allocation_unit,
      totals.directory_count,
      totals.file_count,
      totals.file_count + totals.directory_count,
      statistics.average_size,
  };

  // All seven texts first, so that the column is as wide as the longest.
  NumberText texts[SUMMARY_NUMBERS];
  int width = NUMBER_COLUMN_WIDTH;
  for (int i = 0; i < SUMMARY_NUMBERS; ++i) {
    keep_grouped(&texts[i], values[i]);
    const int length = texts[i].present ? (int)strlen(texts[i].text) : 0;
    if (length > width) width = length;
  }

  print_stdout("\nDisk space used      :%*s byte%s", width, shown(texts[USED_BYTES]), plural(totals.total_bytes));
  print_stdout("\nDisk space available :%*s byte%s", width, shown(texts[AVAILABLE_BYTES]),
               plural(space.available_bytes));
  print_stdout("\nAllocation unit size :%*s bytes (%uK)", width, shown(texts[ALLOCATION_UNIT]),
               (unsigned)(space.allocation_unit >> 10));
  print_stdout("\nDirectory count      :%*s director%s", width, shown(texts[DIRECTORIES]),
               totals.directory_count == 1 ? "y" : "ies");
  print_stdout("\nUser file count      :%*s file%s", width, shown(texts[USER_FILES]), plural(totals.file_count));
  print_stdout("\nTotal file count     :%*s file%s", width, shown(texts[TOTAL_FILES]), plural(values[TOTAL_FILES]));
  print_stdout("\n----------------------------------------------------\nAVERAGE FILE SIZE    :%*s", width,
               shown(texts[AVERAGE_SIZE]));

  const char* deviation = format_grouped((int64_t)statistics.standard_deviation, 0);
  print_stdout(" " PLUS_MINUS_TEXT " %s byte%s (" PLUS_MINUS_TEXT " %s%%)", deviation,
               plural(statistics.standard_deviation), format_real(statistics.deviation_percentage, "%.1lf", 0));
}
