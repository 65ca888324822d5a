#include "summary.h"

#include <string.h>

#include "../numfmt/numfmt.h"
#include "../platform/output.h"

// The narrowest the number column of lines 1 to 7 may be.
static const int NUMBER_COLUMN_WIDTH = 14;

// One number's grouped text, kept while the others are made.
struct NumberText {
  char text[WIDE_GROUPED_TEXT_SIZE];
  bool present;  // false: the formatter had no memory, and "(null)" shows
};

static bool is_one(const WideUint& value) { return wide_fits_u64(value) && wide_low_u64(value) == 1; }

static const char* plural(const WideUint& value) { return is_one(value) ? "" : "s"; }

static void keep_grouped(NumberText* kept, const WideUint& value) {
  const char* text = format_grouped_wide(value, 0);
  kept->present = text != 0;
  if (kept->present) strcpy(kept->text, text);
}

static const char* shown(const NumberText& kept) { return kept.present ? kept.text : 0; }

DriveSpace drive_space_of(const DiskFreeInfo& info) {
  DriveSpace space = {0, wide_from_u64(0)};
  if (info.sectors_per_cluster != DISK_FREE_UNKNOWN) {
    space.allocation_unit = info.sectors_per_cluster * info.bytes_per_sector;
    space.available_bytes = wide_product(info.available_clusters, space.allocation_unit);
  }
  return space;
}

WideUint summary_number(const ScanTotals& totals, const FileSizeStatistics& statistics, const DriveSpace& space,
                        int which) {
  switch (which) {
    case USED_BYTES: return totals.total_bytes;
    case AVAILABLE_BYTES: return space.available_bytes;
    case ALLOCATION_UNIT: return wide_from_u64(space.allocation_unit);
    case DIRECTORIES: return wide_from_u64(totals.directory_count);
    case USER_FILES: return wide_from_u64(totals.file_count);
    case TOTAL_FILES: {
      WideUint all_files = wide_from_u64(totals.file_count);
      wide_add_u64(&all_files, totals.directory_count);
      return all_files;
    }
    default: return wide_from_u64(statistics.average_size);
  }
}

void print_summary(const ScanTotals& totals, const FileSizeStatistics& statistics, const DriveSpace& space) {
  // All seven texts first, so that the column is as wide as the longest.
  WideUint values[SUMMARY_NUMBERS];
  NumberText texts[SUMMARY_NUMBERS];
  int width = NUMBER_COLUMN_WIDTH;
  for (int i = 0; i < SUMMARY_NUMBERS; ++i) {
    values[i] = summary_number(totals, statistics, space, i);
    keep_grouped(&texts[i], values[i]);
    const int length = texts[i].present ? (int)strlen(texts[i].text) : 0;
    if (length > width) width = length;
  }

  print_stdout("\nDisk space used      :%*s byte%s", width, shown(texts[USED_BYTES]), plural(values[USED_BYTES]));
  print_stdout("\nDisk space available :%*s byte%s", width, shown(texts[AVAILABLE_BYTES]),
               plural(values[AVAILABLE_BYTES]));
  print_stdout("\nAllocation unit size :%*s bytes (%uK)", width, shown(texts[ALLOCATION_UNIT]),
               (unsigned)(space.allocation_unit >> 10));
  print_stdout("\nDirectory count      :%*s director%s", width, shown(texts[DIRECTORIES]),
               is_one(values[DIRECTORIES]) ? "y" : "ies");
  print_stdout("\nUser file count      :%*s file%s", width, shown(texts[USER_FILES]), plural(values[USER_FILES]));
  print_stdout("\nTotal file count     :%*s file%s", width, shown(texts[TOTAL_FILES]), plural(values[TOTAL_FILES]));
  print_stdout("\n----------------------------------------------------\nAVERAGE FILE SIZE    :%*s", width,
               shown(texts[AVERAGE_SIZE]));

  const WideUint deviation = wide_from_u64(statistics.standard_deviation);
  print_stdout(" " PLUS_MINUS_TEXT " %s byte%s (" PLUS_MINUS_TEXT " %s%%)", format_grouped_wide(deviation, 0),
               plural(deviation), format_real(statistics.deviation_percentage, "%.1lf", 0));
}
