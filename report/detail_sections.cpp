#include "detail_sections.h"

#include <string.h>

#include "../numfmt/numfmt.h"
#include "../platform/output.h"

static const char UNITS[] = " KMGTPE";

void power_of_two_text(uint16_t bits, char* text) {
  const uint16_t unit = bits / 10;
  if (unit == 0) {
    print_to_buffer(text, 8, "%lu", (unsigned long)(1ul << bits));
  } else {
    print_to_buffer(text, 8, "%lu%c", (unsigned long)(1ul << (bits % 10)), UNITS[unit]);
  }
}

void size_class_text(uint16_t size_class, char* text) {
  if (size_class <= 1) {
    print_to_buffer(text, SIZE_CLASS_TEXT_SIZE, "%u", (unsigned)size_class);
  } else if (size_class <= 10) {
    print_to_buffer(text, SIZE_CLASS_TEXT_SIZE, "%lu - %lu", (unsigned long)(1ul << (size_class - 1)),
                    (unsigned long)((1ul << size_class) - 1));
  } else {
    char lowest[8];
    char above[8];
    power_of_two_text((uint16_t)(size_class - 1), lowest);
    power_of_two_text(size_class, above);
    print_to_buffer(text, SIZE_CLASS_TEXT_SIZE, "%s - %s", lowest, above);
  }
}

// A number's grouped text, kept while the others of its line are made.
struct KeptText {
  char text[WIDE_GROUPED_TEXT_SIZE];
};

static void keep(KeptText* kept, const WideUint& value) {
  const char* text = format_grouped_wide(value, 0);
  strcpy(kept->text, text != 0 ? text : "(null)");
}

// Writes `character` `count` times.
static void print_repeated(char character, uint16_t count) {
  char run[33];
  while (count > 0) {
    const uint16_t now = count < sizeof run - 1 ? count : (uint16_t)(sizeof run - 1);
    memset(run, character, now);
    run[now] = '\0';
    print_stdout("%s", run);
    count = (uint16_t)(count - now);
  }
}

static int16_t at_least(int16_t width, const char* text) {
  const int16_t length = (int16_t)strlen(text);
  return length > width ? length : width;
}

enum BlockColumn { BLOCKS, SPACE, SLACK, BLOCK_COLUMNS };

static void print_exact_table(const DetailFigures& figures) {
  // Each column as wide as its longest number.
  int16_t widths[BLOCK_COLUMNS] = {13, 17, 16};
  KeptText kept;
  for (uint16_t row = 0; row < figures.block_rows; ++row) {
    const BlockRowFigures& figure = figures.rows[row];
    const WideUint* values[BLOCK_COLUMNS] = {&figure.blocks, &figure.space, &figure.slack};
    for (int column = 0; column < BLOCK_COLUMNS; ++column) {
      keep(&kept, *values[column]);
      widths[column] = at_least(widths[column], kept.text);
    }
  }
  print_stdout("\n\nExact slack: the blocks every file takes, from its own size");
  print_stdout("\nBlock Size %*s %*s %*s Slack %%", widths[BLOCKS], "Blocks", widths[SPACE], "Space (bytes)",
               widths[SLACK], "Slack (bytes)");
  print_stdout("\n");
  print_repeated('=', (uint16_t)(10 + 1 + widths[BLOCKS] + 1 + widths[SPACE] + 1 + widths[SLACK] + 8));
  for (uint16_t row = 0; row < figures.block_rows; ++row) {
    const BlockRowFigures& figure = figures.rows[row];
    const bool in_bytes = figure.block_size < 1024;
    print_stdout("\n%4lu%-6s", (unsigned long)(in_bytes ? figure.block_size : figure.block_size >> 10),
                 in_bytes ? " bytes" : "K");
    const WideUint* values[BLOCK_COLUMNS] = {&figure.blocks, &figure.space, &figure.slack};
    for (int column = 0; column < BLOCK_COLUMNS; ++column) {
      keep(&kept, *values[column]);
      print_stdout(" %*s", widths[column], kept.text);
    }
    print_stdout(" %7s%s", format_tenths(figure.slack_tenths), figure.is_allocation_unit ? " *" : "");
  }
}

static void print_allocated(const DetailFigures& figures) {
  if (!figures.allocated_known) {
    print_stdout("\n\nSpace the files take now  : unknown");
    return;
  }
  KeptText kept;
  keep(&kept, figures.allocated_bytes);
  print_stdout("\n\nSpace the files take now  : %s bytes%s", kept.text,
               figures.allocated_from_row ? " (the drive's row above)" : "");
}

enum : uint16_t { BAR_WIDTH = 14 };

// A class's bar, scaled to the largest class's and rounded up, so that no
// class with files shows none.
static uint16_t bar_length(uint64_t files, uint64_t largest) {
  if (largest == 0) return 0;
  WideUint scaled = wide_product(files, BAR_WIDTH);
  wide_add_u64(&scaled, largest - 1);
  return (uint16_t)wide_low_u64(wide_divide(scaled, wide_from_u64(largest)));
}

static void print_class_line(const char* label, uint16_t size_class) {
  char text[SIZE_CLASS_TEXT_SIZE];
  if (size_class == NO_SIZE_CLASS) {
    print_stdout("\n%-26s: none", label);
    return;
  }
  size_class_text(size_class, text);
  print_stdout("\n%-26s: %s", label, text);
}

static void print_size_classes(const DetailFigures& figures) {
  int16_t files_width = 9;
  int16_t bytes_width = 15;
  KeptText kept;
  for (uint16_t i = 0; i < figures.class_count; ++i) {
    keep(&kept, wide_from_u64(figures.classes[i].files));
    files_width = at_least(files_width, kept.text);
    keep(&kept, figures.classes[i].bytes);
    bytes_width = at_least(bytes_width, kept.text);
  }
  // The bounds' digits grouped as the rows' are.
  keep(&kept, wide_from_u64(1024));
  print_stdout("\n\nFile sizes by class (1K - 2K: from %s bytes up to ", kept.text);
  keep(&kept, wide_from_u64(2047));
  print_stdout("%s)", kept.text);
  print_stdout("\nSize (bytes) %*s Files%% Cumul%% %*s Bytes%%", files_width, "Files", bytes_width, "Bytes");
  print_stdout("\n");
  print_repeated('=', (uint16_t)(12 + 1 + files_width + 14 + 1 + bytes_width + 7 + 1 + BAR_WIDTH));
  for (uint16_t i = 0; i < figures.class_count; ++i) {
    const SizeClassFigures& figure = figures.classes[i];
    char label[SIZE_CLASS_TEXT_SIZE];
    size_class_text(figure.size_class, label);
    print_stdout("\n%-12s", label);
    keep(&kept, wide_from_u64(figure.files));
    print_stdout(" %*s", files_width, kept.text);
    print_stdout(" %6s", format_tenths(figure.file_tenths));
    print_stdout(" %6s", format_tenths(figure.cumulative_tenths));
    keep(&kept, figure.bytes);
    print_stdout(" %*s", bytes_width, kept.text);
    print_stdout(" %6s", format_tenths(figure.byte_tenths));
    const uint16_t bar = bar_length(figure.files, figures.largest_class_files);
    if (bar > 0) {
      print_stdout(" ");
      print_repeated('#', bar);
    }
  }
  print_class_line("Median file in", figures.median_file_class);
  print_class_line("90th percentile file in", figures.percentile_90_class);
  print_class_line("99th percentile file in", figures.percentile_99_class);
  print_class_line("Median byte in", figures.median_byte_class);
}

void print_detail_sections(const DetailFigures& figures) {
  print_exact_table(figures);
  print_allocated(figures);
  print_size_classes(figures);
}
