#include "detail_figures.h"

#include "../numfmt/numfmt.h"
#include "block_table.h"

static WideUint wide_from_carried(const CarriedSum& sum) {
  WideUint wide = wide_from_u64(sum.low);
  wide.limbs[2] = (uint32_t)sum.high;
  wide.limbs[3] = (uint32_t)(sum.high >> 32);
  return wide;
}

static void compute_block_rows(const ScanTotals& totals, const SizeProfile& profile, uint32_t allocation_unit,
                               DetailFigures* figures) {
  const uint64_t last = last_block_size(allocation_unit);
  uint64_t single_blocks = 0;
  figures->block_rows = 0;
  for (uint16_t row = 0; row < BLOCK_ROWS; ++row) {
    const uint64_t block_size = (uint64_t)1 << (FIRST_BLOCK_BITS + row);
    single_blocks += profile.single_block_from[row];
    if (block_size > last) break;
    BlockRowFigures& figure = figures->rows[figures->block_rows++];
    figure.block_size = block_size;
    figure.blocks = wide_from_carried(profile.blocks[row]);
    wide_add_u64(&figure.blocks, single_blocks);
    figure.space = wide_multiply(figure.blocks, block_size);
    figure.slack = figure.space;
    wide_subtract(&figure.slack, totals.total_bytes);
    figure.slack_tenths = share_in_tenths(figure.slack, figure.space);
    figure.is_allocation_unit = is_drive_row(block_size, allocation_unit);
  }
}

// The first class whose files, with those of the classes below it, reach
// `rank` (counted from 1): the class of the file at that rank by size.
static uint16_t class_of_file_rank(const DetailFigures& figures, uint64_t rank) {
  uint64_t reached = 0;
  for (uint16_t i = 0; i < figures.class_count; ++i) {
    reached += figures.classes[i].files;
    if (reached >= rank) return figures.classes[i].size_class;
  }
  return NO_SIZE_CLASS;
}

// The rank of the `percent` percentile of `count` files: the smallest rank
// at or above that share of them, without a product that could wrap.
static uint64_t percentile_rank(uint64_t count, uint16_t percent) {
  return count / 100 * percent + ((count % 100) * percent + 99) / 100;
}

static void compute_size_classes(const ScanTotals& totals, const SizeProfile& profile, DetailFigures* figures) {
  uint16_t first = SIZE_CLASSES;
  uint16_t last = 0;
  for (uint16_t size_class = 0; size_class < SIZE_CLASSES; ++size_class) {
    if (profile.class_files[size_class] == 0) continue;
    if (first == SIZE_CLASSES) first = size_class;
    last = size_class;
  }
  figures->class_count = first == SIZE_CLASSES ? 0 : (uint16_t)(last - first + 1);
  figures->largest_class_files = 0;
  const WideUint all_files = wide_from_u64(totals.file_count);
  uint64_t files_so_far = 0;
  for (uint16_t i = 0; i < figures->class_count; ++i) {
    SizeClassFigures& figure = figures->classes[i];
    figure.size_class = (uint16_t)(first + i);
    figure.files = profile.class_files[figure.size_class];
    figure.bytes = wide_from_carried(profile.class_bytes[figure.size_class]);
    files_so_far += figure.files;
    figure.file_tenths = share_in_tenths(wide_from_u64(figure.files), all_files);
    figure.cumulative_tenths = share_in_tenths(wide_from_u64(files_so_far), all_files);
    figure.byte_tenths = share_in_tenths(figure.bytes, totals.total_bytes);
    if (figure.files > figures->largest_class_files) figures->largest_class_files = figure.files;
  }

  figures->median_file_class = class_of_file_rank(*figures, percentile_rank(totals.file_count, 50));
  figures->percentile_90_class = class_of_file_rank(*figures, percentile_rank(totals.file_count, 90));
  figures->percentile_99_class = class_of_file_rank(*figures, percentile_rank(totals.file_count, 99));

  // The median byte: the one at half the bytes, rounded up, counted from
  // the smallest files' bytes.
  figures->median_byte_class = NO_SIZE_CLASS;
  WideUint half = totals.total_bytes;
  wide_add_u64(&half, 1);
  wide_divide_small(&half, 2);
  WideUint bytes_so_far = wide_from_u64(0);
  for (uint16_t i = 0; i < figures->class_count && !wide_is_zero(totals.total_bytes); ++i) {
    wide_add(&bytes_so_far, figures->classes[i].bytes);
    if (wide_compare(bytes_so_far, half) >= 0) {
      figures->median_byte_class = figures->classes[i].size_class;
      return;
    }
  }
}

void compute_detail_figures(const ScanTotals& totals, const SizeProfile& profile, uint32_t allocation_unit,
                            DetailFigures* figures) {
  compute_block_rows(totals, profile, allocation_unit, figures);
  compute_size_classes(totals, profile, figures);
  figures->allocated_known = profile.allocation_known;
  figures->allocated_from_row = false;
  figures->allocated_bytes = wide_from_carried(profile.allocated_bytes);
  if (figures->allocated_known) return;
  for (uint16_t row = 0; row < figures->block_rows; ++row) {
    if (figures->rows[row].block_size == allocation_unit) {
      figures->allocated_known = true;
      figures->allocated_from_row = true;
      figures->allocated_bytes = figures->rows[row].space;
    }
  }
}
