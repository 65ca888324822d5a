// The figures of the detailed sections against a second reckoning written
// here: plain loops over the files' sizes in 128-bit integers, with the
// files sorted for the percentiles. Trees of many files are groups of equal
// sizes, so that counts past 2^32 and 2^63 cost nothing to make.

#include "report/detail_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "scan/size_profile.h"

namespace {

// Wide enough for the product of any 64-bit size and 64-bit count, which is what the second
// reckoning multiplies.
typedef unsigned __int128 Wide;

// Limbs hold 32 bits each, the lowest first, so the value is put together from limb 3 down to limb
// 0. A nonzero limb above those fails the test but does not stop it; the result is then only the
// low 128 bits.
Wide narrow(const WideUint& value) {
  for (int i = 4; i < WIDE_UINT_LIMBS; ++i) EXPECT_EQ(value.limbs[i], 0u) << "past 128 bits";
  Wide result = 0;
  for (int i = 3; i >= 0; --i) result = (result << 32) | value.limbs[i];
  return result;
}

// The inverse of narrow: limbs above the fourth stay zero from the initialization.
WideUint widen(Wide value) {
  WideUint result{};
  for (int i = 0; i < 4; ++i) result.limbs[i] = (uint32_t)(value >> (32 * i));
  return result;
}

// Figures are compared as decimal text, so that a failure shows both numbers in full. The loop
// tests at its end, so that 0 gives "0" and not an empty string.
std::string text(Wide value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), (char)('0' + (int)(value % 10)));
    value /= 10;
  } while (value != 0);
  return digits;
}

// `count` files of `size` bytes each.
struct Group {
  uint64_t size;
  uint64_t count;
};

std::vector<Group> one_each(const std::vector<uint64_t>& sizes) {
  std::vector<Group> groups;
  for (uint64_t size : sizes) groups.push_back({size, 1});
  return groups;
}

Wide file_count(const std::vector<Group>& groups) {
  Wide count = 0;
  for (const Group& group : groups) count += group.count;
  return count;
}

Wide byte_total(const std::vector<Group>& groups) {
  Wide total = 0;
  // The cast comes before the multiplication; a product of two 64-bit numbers would otherwise wrap
  // before it was added.
  for (const Group& group : groups) total += (Wide)group.size * group.count;
  return total;
}

ScanTotals totals_of(const std::vector<Group>& groups) {
  ScanTotals totals{};
  // The real totals count files in 64 bits, so the groups of a case must stay below 2^64 files
  // together. The largest tree here, of 2^63 + 2^62 + 2^61 + 2^61 - 1 files, just fits.
  totals.file_count = (uint64_t)file_count(groups);
  totals.total_bytes = widen(byte_total(groups));
  return totals;
}

// Adds `one_file` times `count` to `sum`, joining each low and high half into one 128-bit number,
// so that the carry out of the low half is kept. The halves are split again afterwards.
void add_scaled(CarriedSum* sum, const CarriedSum& one_file, uint64_t count) {
  const Wide value = (((Wide)one_file.high << 64) | one_file.low) * count + (((Wide)sum->high << 64) | sum->low);
  sum->low = (uint64_t)value;
  sum->high = (uint64_t)(value >> 64);
}

// The walk's profile of the tree: each group's one file as the walk adds
// it, times the group's count; the sums are linear in the files.
SizeProfile profile_of(const std::vector<Group>& groups) {
  SizeProfile profile{};
  profile.enabled = true;
  profile.allocation_known = false;
  for (const Group& group : groups) {
    // A group of one file is added straight onto the profile so far: it is copied into the global
    // size_profile, extended there and copied back. This path makes no call to size_profile_start,
    // hence the fields set by hand above.
    if (group.count == 1) {
      size_profile = profile;
      size_profile_add(group.size, 0, false);
      profile = size_profile;
      continue;
    }
    // For a larger group the global starts afresh, so that `one` holds a single file and nothing
    // of the groups before it. Without that, scaling by the count would multiply the earlier files
    // too.
    size_profile_start();
    size_profile_add(group.size, 0, false);
    const SizeProfile one = size_profile;
    for (int row = 0; row < BLOCK_ROWS; ++row) {
      add_scaled(&profile.blocks[row], one.blocks[row], group.count);
      profile.single_block_from[row] += one.single_block_from[row] * group.count;
    }
    for (int size_class = 0; size_class < SIZE_CLASSES; ++size_class) {
      profile.class_files[size_class] += one.class_files[size_class] * group.count;
      add_scaled(&profile.class_bytes[size_class], one.class_bytes[size_class], group.count);
    }
  }
  return profile;
}

// Runs the code under test on a tree. The static object is cleared on each call, so that no row or
// class of an earlier tree remains, and the caller gets a copy that a later call does not change.
// The global size_profile is overwritten along the way.
DetailFigures figures_of(const std::vector<Group>& groups, uint32_t allocation_unit) {
  static DetailFigures figures;
  figures = DetailFigures{};
  const SizeProfile profile = profile_of(groups);
  compute_detail_figures(totals_of(groups), profile, allocation_unit, &figures);
  return figures;
}

// Tenths of a percent, rounded to the nearest with halves upward, in integers: 1 of 3 gives (2000
// + 3) / 6 = 333, or 33.3%. An empty whole gives 0 instead of a division by zero.
uint16_t tenths(Wide part, Wide whole) { return whole == 0 ? 0 : (uint16_t)((part * 2000 + whole) / (2 * whole)); }

// The size class reckoned independently of size_class_of: 0 has no bits, 1000 has 10, UINT64_MAX
// has 64.
uint16_t bits_of(uint64_t size) {
  uint16_t bits = 0;
  for (; size != 0; size >>= 1) ++bits;
  return bits;
}

// Names the tree in failure messages, by its first eight groups only, as some cases have hundreds.
std::string described(const std::vector<Group>& groups, uint32_t allocation_unit) {
  std::string description = "unit " + std::to_string(allocation_unit) + ":";
  for (size_t i = 0; i < groups.size() && i < 8; ++i) {
    description += " " + text(groups[i].size) + "x" + text(groups[i].count);
  }
  return description + (groups.size() > 8 ? " ..." : "");
}

void expect_rows_as_reckoned(const std::vector<Group>& groups, uint32_t allocation_unit) {
  SCOPED_TRACE(described(groups, allocation_unit));
  const DetailFigures figures = figures_of(groups, allocation_unit);
  const uint64_t last = std::max<uint64_t>(65536, allocation_unit);
  const Wide total = byte_total(groups);
  uint16_t row = 0;
  // `block` has 64 bits so that doubling past a unit of 0x80000000 goes on to 2^32 and ends the
  // loop; in 32 bits it would wrap to 0.
  for (uint64_t block = 512; block <= last; block *= 2, ++row) {
    // Stops before a row that the figures do not have is read. The matching check after the loop
    // catches rows too many.
    ASSERT_LT(row, figures.block_rows) << block;
    const BlockRowFigures& figure = figures.rows[row];
    Wide blocks = 0;
    // Rounds up by the remainder, since adding block - 1 to UINT64_MAX would overflow. A file of
    // 1500 bytes takes 2 + 1 blocks of 512, so 1536 bytes of space and 36 of slack; an empty file
    // takes none.
    for (const Group& group : groups) blocks += (Wide)(group.size / block + (group.size % block != 0)) * group.count;
    const Wide space = blocks * block;
    EXPECT_EQ(figure.block_size, block);
    EXPECT_EQ(text(narrow(figure.blocks)), text(blocks)) << block;
    EXPECT_EQ(text(narrow(figure.space)), text(space)) << block;
    EXPECT_EQ(text(narrow(figure.slack)), text(space - total)) << block;
    EXPECT_EQ(figure.slack_tenths, tenths(space - total, space)) << block;
    // Compared in whole K, so a unit of 1536 marks the 1K row and a unit of 0 the 512-byte row,
    // while 98304 (96K) marks none.
    EXPECT_EQ(figure.is_allocation_unit, (block >> 10) == (allocation_unit >> 10)) << block;
  }
  EXPECT_EQ(figures.block_rows, row);
}

// `bits` must be 0 to 63. The cast makes the shift a 64-bit one, as an int could not hold the
// higher powers.
uint64_t power(int bits) { return (uint64_t)1 << bits; }

// Sizes just below, at and just above each power of two are where rounding up to blocks changes
// its result.
TEST(DetailFigures, ExactRowsForATableOfTrees) {
  std::vector<uint64_t> powers;
  for (int bits = 0; bits < 64; ++bits) {
    powers.push_back(power(bits) - 1);
    powers.push_back(power(bits));
    powers.push_back(power(bits) + 1);
  }
  powers.push_back(UINT64_MAX);
  const uint64_t largest_file = power(63) - 1;
  const struct {
    std::vector<Group> groups;
    uint32_t unit;
  } cases[] = {
      {{}, 4096},
      {one_each({0, 0, 0}), 512},
      {one_each({1}), 512},
      {one_each({100, 200, 300, 400, 1500}), 2048},
      {one_each(powers), 4096},
      // Past 2^32 bytes, and blocks of every row past 2^32 in sum.
      {one_each({4294967295u, 4294967296u, 4294967297u, 0}), 32768},
      {one_each({largest_file, largest_file, largest_file, 0}), 4096},
      // Units above 64K add rows up to the unit; one between two powers
      // of two adds none past the power below it.
      {one_each({1000, 131072, 131073, 5000000}), 131072},
      {one_each(powers), 1u << 20},
      {one_each(powers), 0x80000000u},
      {one_each({1000, 98304, 200000}), 98304},
      {one_each({1000, 2000}), 0},
      {one_each({1000, 2000}), 1536},
      // Enough files that the sums carry past 64 bits: each file of the
      // largest size takes 2^55 blocks of 512 bytes.
      {{{UINT64_MAX, 1000}, {1, 1}}, 4096},
      {{{largest_file, 600}}, 65536},
      // More files than 2^32 and 2^63.
      {{{1500, power(33)}, {0, power(33) + 7}, {513, 3}}, 4096},
      {{{1500, power(63)}}, 4096},
      {{{1, power(63)}, {1023, power(62)}, {65536, power(61)}, {65537, power(61) - 1}}, 1u << 17},
  };
  for (const auto& example : cases) expect_rows_as_reckoned(example.groups, example.unit);
}

TEST(DetailFigures, SizeClassIsTheNumberOfBits) {
  EXPECT_EQ(size_class_of(0), 0);
  EXPECT_EQ(size_class_of(1), 1);
  // 2^bits - 1 is the last size of class `bits` and 2^bits the first of the next. The loop ends at
  // 63 because a shift by 64 is undefined, so the top of class 64 is checked on its own.
  for (int bits = 1; bits < 64; ++bits) {
    EXPECT_EQ(size_class_of(power(bits) - 1), bits) << bits;
    EXPECT_EQ(size_class_of(power(bits)), bits + 1) << bits;
  }
  EXPECT_EQ(size_class_of(UINT64_MAX), 64);
}

void expect_classes_as_reckoned(const std::vector<Group>& groups) {
  SCOPED_TRACE(described(groups, 4096));
  const DetailFigures figures = figures_of(groups, 4096);
  const Wide files = file_count(groups);
  const Wide total = byte_total(groups);
  Wide class_files[SIZE_CLASSES] = {};
  Wide class_bytes[SIZE_CLASSES] = {};
  // Starting values that any file replaces; `last` still at -1 means an empty tree, which must
  // have no classes.
  int first = SIZE_CLASSES, last = -1;
  for (const Group& group : groups) {
    if (group.count == 0) continue;
    const int size_class = bits_of(group.size);
    class_files[size_class] += group.count;
    class_bytes[size_class] += (Wide)group.size * group.count;
    first = std::min(first, size_class);
    last = std::max(last, size_class);
  }
  // Classes between the first and the last count even when empty: 100, 200, 300, 400 and 1500
  // bytes fall in classes 7, 8, 9, 9 and 11, which makes five rows, with nothing in class 10.
  ASSERT_EQ(figures.class_count, last < 0 ? 0 : last - first + 1);
  Wide so_far = 0;
  Wide largest = 0;
  for (int i = 0; i < figures.class_count; ++i) {
    const SizeClassFigures& figure = figures.classes[i];
    const int size_class = first + i;
    so_far += class_files[size_class];
    largest = std::max(largest, class_files[size_class]);
    EXPECT_EQ(figure.size_class, size_class);
    EXPECT_EQ(text(figure.files), text(class_files[size_class])) << size_class;
    EXPECT_EQ(figure.file_tenths, tenths(class_files[size_class], files)) << size_class;
    // The cumulative share is rounded from the running count, not summed from rounded shares:
    // three classes of one file each show 333 apiece, but the last cumulative share is 1000, not
    // 999.
    EXPECT_EQ(figure.cumulative_tenths, tenths(so_far, files)) << size_class;
    EXPECT_EQ(text(narrow(figure.bytes)), text(class_bytes[size_class])) << size_class;
    EXPECT_EQ(figure.byte_tenths, tenths(class_bytes[size_class], total)) << size_class;
  }
  EXPECT_EQ(text(figures.largest_class_files), text(largest));
}

TEST(DetailFigures, SizeClassesFromTheSmallestThatHoldsAFileToTheLargest) {
  std::vector<uint64_t> edges;
  for (int bits = 1; bits < 64; ++bits) edges.push_back(power(bits) - 1), edges.push_back(power(bits));
  const std::vector<Group> cases[] = {
      {},
      one_each({0}),
      one_each({0, 0, 1}),
      one_each({100, 200, 300, 400, 1500}),
      one_each(edges),
      one_each({UINT64_MAX, 0}),
      // Classes with nothing in them between the first and the last.
      one_each({3, 1u << 20}),
      one_each({1024, 2047, 2048}),
      {{0, power(40)}, {1, power(63)}, {UINT64_MAX, 3}},
  };
  for (const auto& groups : cases) expect_classes_as_reckoned(groups);
}

// The class of the file at rank ceil(n p / 100) of the files sorted by size,
// and of the byte at rank ceil(total / 2) of their bytes in that order.
struct Percentiles {
  uint16_t median, p90, p99, median_byte;
};

// Takes the sizes by value, because it sorts them. With no files the three file percentiles are
// NO_SIZE_CLASS, and with no bytes the median byte is too, even if there are empty files.
Percentiles reckoned_percentiles(std::vector<uint64_t> sizes) {
  std::sort(sizes.begin(), sizes.end());
  const size_t n = sizes.size();
  auto at = [&](unsigned percent) -> uint16_t {
    if (n == 0) return NO_SIZE_CLASS;
    // The rank counts from 1 and rounds up: the 90th percentile of 10 files is the 9th, of 11
    // files the 10th. For n = 0 it would be 0 and index before the first element, hence the return
    // above.
    const size_t rank = (n * percent + 99) / 100;
    return bits_of(sizes[rank - 1]);
  };
  Percentiles result = {at(50), at(90), at(99), NO_SIZE_CLASS};
  Wide total = 0;
  for (uint64_t size : sizes) total += size;
  Wide so_far = 0;
  for (uint64_t size : sizes) {
    so_far += size;
    // Doubling the running sum avoids halving an odd total. For files of 10 and 5000 bytes the sum
    // reaches half of 5010 only at the second, so the median byte is in class 13 while the median
    // file is in class 4.
    if (total != 0 && so_far * 2 >= total) {
      result.median_byte = bits_of(size);
      break;
    }
  }
  return result;
}

TEST(DetailFigures, PercentileClassesAndTheMedianByte) {
  // Shapes of trees of n files, each n around where a rank moves on.
  const struct {
    const char* name;
    uint64_t (*size_of)(size_t i, size_t n);
  } shapes[] = {
      {"i bytes", [](size_t i, size_t) -> uint64_t { return i; }},
      {"2^i bytes", [](size_t i, size_t) -> uint64_t { return power((int)(i % 64)); }},
      {"zeros and one large", [](size_t i, size_t n) -> uint64_t { return i + 1 == n ? power(40) : 0; }},
      {"one large and the rest small",
       [](size_t i, size_t) -> uint64_t { return i == 0 ? power(62) : 1000 + i; }},
      {"all empty", [](size_t, size_t) -> uint64_t { return 0; }},
      {"two halves", [](size_t i, size_t n) -> uint64_t { return i < n / 2 ? 10 : 5000; }},
  };
  // With one large file among empty ones, the 99th percentile of 99 files is rank 99, the large
  // one; of 100 files it is still rank 99, now an empty one. The 90th moves likewise between 9 and
  // 10 files.
  for (size_t n : {0, 1, 2, 3, 9, 10, 11, 98, 99, 100, 101, 199, 200, 201, 1000, 1001}) {
    for (const auto& shape : shapes) {
      std::vector<uint64_t> sizes;
      for (size_t i = 0; i < n; ++i) sizes.push_back(shape.size_of(i, n));
      const DetailFigures figures = figures_of(one_each(sizes), 4096);
      const Percentiles expected = reckoned_percentiles(sizes);
      EXPECT_EQ(figures.median_file_class, expected.median) << shape.name << ", " << n << " files";
      EXPECT_EQ(figures.percentile_90_class, expected.p90) << shape.name << ", " << n << " files";
      EXPECT_EQ(figures.percentile_99_class, expected.p99) << shape.name << ", " << n << " files";
      EXPECT_EQ(figures.median_byte_class, expected.median_byte) << shape.name << ", " << n << " files";
    }
  }
}

TEST(DetailFigures, PercentilesOfMoreFilesThanTwoToThe63) {
  // 2^63 files of 1 byte, 2^62 of 1000 and one of 2^64 - 1: the median
  // file is one of a byte, the median byte one of the 1000-byte files'.
  const std::vector<Group> groups = {{1, power(63)}, {1000, power(62)}, {UINT64_MAX, 1}};
  // The expected classes are written out because reckoned_percentiles needs one vector element per
  // file. Of about 3 x 2^62 files, the first 2 x 2^62 have one byte: the 50% rank falls among
  // them, the 90% and 99% ranks among those of 1000 bytes, which is class 10.
  const DetailFigures figures = figures_of(groups, 4096);
  EXPECT_EQ(figures.median_file_class, 1);
  EXPECT_EQ(figures.percentile_90_class, 10);
  EXPECT_EQ(figures.percentile_99_class, 10);
  EXPECT_EQ(figures.median_byte_class, 10);
  expect_classes_as_reckoned(groups);
}

TEST(DetailFigures, SpaceTakenNowIsTheSystemsSumOrElseTheDrivesRow) {
  const struct {
    bool told;
    uint32_t unit;
    bool known;
    bool from_row;
    const char* bytes;
  } cases[] = {
      {true, 4096, true, false, "9000"},  // sparse files may take less than their size
      {true, 0, true, false, "9000"},
      {false, 4096, true, true, "16384"},    // 1000 + 1 + 5000 + 0 bytes in 4K blocks
      {false, 512, true, true, "6656"},
      {false, 131072, true, true, "393216"},  // a row past 64K
      {false, 0, false, false, "0"},          // no unit: no row to take
      {false, 1536, false, false, "0"},       // between two rows
      {false, 98304, false, false, "0"},      // past 64K, between two rows
  };
  const uint64_t sizes[] = {1000, 1, 5000, 0};
  for (const auto& example : cases) {
    size_profile_start();
    // Four files told at 2250 bytes each sum to 9000, whatever the unit. Untold, they take 1, 1, 2
    // and 0 blocks of 4096, so 16384.
    for (uint64_t size : sizes) size_profile_add(size, example.told ? 2250 : 0, example.told);
    // Not cleared between cases, so an unknown sum that follows a known one also shows that the
    // flags are set anew.
    static DetailFigures figures;
    compute_detail_figures(totals_of(one_each({1000, 1, 5000, 0})), size_profile, example.unit, &figures);
    EXPECT_EQ(figures.allocated_known, example.known) << example.told << " " << example.unit;
    EXPECT_EQ(figures.allocated_from_row, example.from_row) << example.told << " " << example.unit;
    if (example.known) {
      EXPECT_EQ(text(narrow(figures.allocated_bytes)), example.bytes) << example.told << " " << example.unit;
    }
  }
  // One file whose space the system does not tell makes the sum unknown.
  size_profile_start();
  size_profile_add(1000, 4096, true);
  // The untold file stands between two told ones, so a later told file must not make the sum known
  // again. The result is then the 2K row, 3 x 2048 = 6144, and not the 8192 bytes told.
  size_profile_add(1000, 0, false);
  size_profile_add(1000, 4096, true);
  static DetailFigures figures;
  compute_detail_figures(totals_of(one_each({1000, 1000, 1000})), size_profile, 2048, &figures);
  EXPECT_TRUE(figures.allocated_from_row);
  EXPECT_EQ(text(narrow(figures.allocated_bytes)), "6144");
  // The system's sums carry past 64 bits too.
  size_profile_start();
  for (int i = 0; i < 5; ++i) size_profile_add(power(63) - 1, power(63), true);
  compute_detail_figures(totals_of({{power(63) - 1, 5}}), size_profile, 4096, &figures);
  EXPECT_FALSE(figures.allocated_from_row);
  // 5 x 2^63 is two and a half times 2^64, so a sum kept in 64 bits would lose the upper part.
  EXPECT_EQ(text(narrow(figures.allocated_bytes)), text((Wide)5 << 63));
}

}  // namespace
