#include "report/statistics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ScanTotals totals_of(const std::vector<uint64_t>& sizes) {
  ScanTotals totals{};
  for (uint64_t size : sizes) {
    ++totals.file_count;
    wide_add_u64(&totals.total_bytes, size);
    wide_add_square(&totals.sum_of_squares, size);
  }
  return totals;
}

TEST(Statistics, AverageDeviationAndPercentage) {
  const struct {
    std::vector<uint64_t> sizes;
    uint64_t average;
    uint64_t deviation;
    float percentage;
  } cases[] = {
      {{}, 0, 0, 0.0f},
      {{5}, 5, 0, 0.0f},
      {{1, 2}, 1, 0, 0.0f},
      {{0, 2}, 1, 1, 100.0f},
      {{0, 0, 2}, 0, 1, 0.0f},
      {{0, 0, 0, 10}, 2, 5, 250.0f},
      {{9, 9, 9, 9}, 9, 0, 0.0f},
      {{100000, 300000}, 200000, 141421, 70.7105f},
      {{100, 200, 300, 400, 1500}, 500, 570, 114.0f},
      // A variance above 2^53, beyond what a double holds exactly.
      {{0, 134217729ull}, 67108864, 94906266, 141.42136f},
      // Past 32 bits: sums of 2^64 and more.
      {{4294967295ull, 4294967295ull, 0, 1000}, 2147483897ull, 2479700235ull, 115.47003f},
      {{UINT64_MAX / 2, UINT64_MAX / 2}, UINT64_MAX / 2, 0, 0.0f},
  };
  for (const auto& example : cases) {
    const FileSizeStatistics statistics = compute_statistics(totals_of(example.sizes));
    EXPECT_EQ(statistics.average_size, example.average) << example.sizes.size() << " files";
    EXPECT_EQ(statistics.standard_deviation, example.deviation) << example.sizes.size() << " files";
    EXPECT_FLOAT_EQ(statistics.deviation_percentage, example.percentage) << example.sizes.size() << " files";
  }
}

TEST(Statistics, PercentageIsRoundedOnceToSinglePrecision) {
  const FileSizeStatistics seven = compute_statistics(totals_of({0, 0, 21}));
  EXPECT_EQ(seven.average_size, 7u);
  EXPECT_EQ(seven.standard_deviation, 12u);  // variance 147
  EXPECT_EQ(seven.deviation_percentage, (float)(12.0L / 7.0L * 100.0L));
}

}  // namespace
