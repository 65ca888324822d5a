#include "report_document.h"

#include "../numfmt/numfmt.h"
#include "../platform/document.h"
#include "../platform/errors.h"
#include "../platform/output.h"
#include "block_table.h"
#include "detail_sections.h"

// Numbers as the document writes them: whole ones in all their digits, the
// text's reals and shares with the digits it shows, and always a point.
static const char POINT[] = ".";

static void wide_number(const char* key, const WideUint& value) {
  char digits[WIDE_DECIMAL_TEXT_SIZE];
  format_decimal_wide(value, digits);
  document_number(key, digits);
}

static void whole_number(const char* key, uint64_t value) { wide_number(key, wide_from_u64(value)); }

static void tenths_number(const char* key, uint16_t tenths) {
  char text[SHARE_TEXT_SIZE];
  print_to_buffer(text, sizeof text, "%u.%u", (unsigned)(tenths / 10), (unsigned)(tenths % 10));
  document_number(key, text);
}

static void real_number(const char* key, float value, const char* format) {
  document_number(key, format_real(value, format, POINT));
}

static const char* const SUMMARY_KEYS[SUMMARY_NUMBERS] = {
    "used_bytes", "available_bytes", "allocation_unit", "directories", "user_files", "total_files", "average_file_size",
};

static void write_summary(const ReportFigures& figures) {
  document_open_object("summary");
  for (int i = 0; i < SUMMARY_NUMBERS; ++i) {
    wide_number(SUMMARY_KEYS[i], summary_number(*figures.totals, *figures.statistics, *figures.space, i));
  }
  whole_number("standard_deviation", figures.statistics->standard_deviation);
  real_number("deviation_percent", figures.statistics->deviation_percentage, "%.1lf");
  document_close();
}

static void write_block_table(const ReportFigures& figures) {
  document_open_list("block_table");
  BlockTableRow row;
  for (uint16_t index = 0;
       block_table_row(figures.statistics->average_size, figures.totals->file_count, figures.space->allocation_unit,
                       index, &row);
       ++index) {
    document_open_object(0);
    whole_number("block_size", row.block_size);
    real_number("blocks_per_file", row.blocks, "%.3lf");
    whole_number("slack_per_file", row.slack);
    wide_number("wasted_bytes", row.wasted);
    document_truth("drive_row", row.is_allocation_unit);
    document_close();
  }
  document_close();
}

static void write_exact_table(const DetailFigures& detail) {
  document_open_list("exact_table");
  for (uint16_t i = 0; i < detail.block_rows; ++i) {
    const BlockRowFigures& row = detail.rows[i];
    document_open_object(0);
    whole_number("block_size", row.block_size);
    wide_number("blocks", row.blocks);
    wide_number("space_bytes", row.space);
    wide_number("slack_bytes", row.slack);
    tenths_number("slack_percent", row.slack_tenths);
    document_truth("drive_row", row.is_allocation_unit);
    document_close();
  }
  document_close();
}

static void write_space_taken_now(const DetailFigures& detail) {
  if (!detail.allocated_known) {
    document_nothing("space_taken_now");
    return;
  }
  document_open_object("space_taken_now");
  wide_number("bytes", detail.allocated_bytes);
  // Told by the system for each file, or the drive's row of the exact table.
  document_text("source", detail.allocated_from_row ? "drive_row" : "system");
  document_close();
}

static void write_class_label(uint16_t size_class) {
  char label[SIZE_CLASS_TEXT_SIZE];
  size_class_text(size_class, label);
  document_text("label", label);
}

static void write_size_classes(const DetailFigures& detail) {
  document_open_list("size_classes");
  for (uint16_t i = 0; i < detail.class_count; ++i) {
    const SizeClassFigures& figure = detail.classes[i];
    document_open_object(0);
    whole_number("class", figure.size_class);
    write_class_label(figure.size_class);
    // Class k holds 2^(k-1) to 2^k - 1 bytes; class 0 the empty files.
    const uint64_t smallest = figure.size_class == 0 ? 0 : (uint64_t)1 << (figure.size_class - 1);
    whole_number("smallest_bytes", smallest);
    whole_number("largest_bytes", figure.size_class == 0 ? 0 : smallest - 1 + smallest);
    whole_number("files", figure.files);
    tenths_number("files_percent", figure.file_tenths);
    tenths_number("cumulative_files_percent", figure.cumulative_tenths);
    wide_number("bytes", figure.bytes);
    tenths_number("bytes_percent", figure.byte_tenths);
    document_close();
  }
  document_close();
}

static void write_class_of(const char* key, uint16_t size_class) {
  if (size_class == NO_SIZE_CLASS) {
    document_nothing(key);
    return;
  }
  document_open_object(key);
  whole_number("class", size_class);
  write_class_label(size_class);
  document_close();
}

static void write_percentile_classes(const DetailFigures& detail) {
  document_open_object("percentile_classes");
  write_class_of("median_file", detail.median_file_class);
  write_class_of("percentile_90_file", detail.percentile_90_class);
  write_class_of("percentile_99_file", detail.percentile_99_class);
  write_class_of("median_byte", detail.median_byte_class);
  document_close();
}

static void write_left_out(const UnreadDirectories& unread) {
  document_open_object("left_out");
  whole_number("count", unread.count);
  document_open_list("directories");
  const uint64_t kept = unread_directories_kept(unread);
  for (uint16_t i = 0; i < kept; ++i) {
    document_open_object(0);
    document_path("path", unread.kept[i].path);
    document_text("reason", error_message_text(unread.kept[i].error));
    document_close();
  }
  document_close();
  whole_number("more", unread.count - kept);
  document_close();
}

void write_report_document(const ReportFigures& figures) {
  const char letter[2] = {(char)figures.letter, '\0'};
  document_open_object(0);
  document_text("drive", letter);
  document_path("root", figures.root_path);
  document_drive_origin(figures.letter);
  write_summary(figures);
  write_block_table(figures);
  write_exact_table(*figures.detail);
  write_space_taken_now(*figures.detail);
  write_size_classes(*figures.detail);
  write_percentile_classes(*figures.detail);
  write_left_out(*figures.unread);
  document_finish();
}
