/*
 * Prints the block table on the simulated machine and checks its cells as text. Cases go through
 * table_rows, which loads a machine, sets the file count in the shared scan_totals, prints, and
 * cuts the captured output into Row values at the tabs and at fixed columns. Since cells are
 * compared as strings, rounding and comma grouping are checked along with the arithmetic. A change
 * to the table's layout or its four leading lines must be matched in table_rows.
 */
#include "report/block_table.h"

#include <sstream>
#include <string>
#include <vector>

#include "../support/sim_fixture.h"

namespace {

struct Row {
  std::string size;  // size and unit, as the first column shows them
  std::string blocks;
  std::string slack;
  std::string wasted;
  std::string marker;
};

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The rows of a table written by "\n%4lu%-8s\t%s\t%10s bytes%17s bytes %s".
std::vector<Row> table_rows(uint64_t average, uint32_t allocation_unit, uint64_t file_count) {
  load_machine("drive C none\n");
  scan_totals.file_count = file_count;
  print_block_table(average, allocation_unit);
  std::vector<Row> rows;
  std::istringstream lines(sim_machine().standard_output);
  std::string line;
  for (int skipped = 0; skipped < 4; ++skipped) std::getline(lines, line);  // blank lines and header
  while (std::getline(lines, line)) {
    const size_t first_tab = line.find('\t');
    const size_t second_tab = line.find('\t', first_tab + 1);
    const std::string rest = line.substr(second_tab + 1);
    // Ten characters of slack and the six of " bytes" put the wasted space at 16; its 17
    // characters and " bytes " put the marker at 40. An unmarked row ends there, and substr(40) is
    // then empty.
    rows.push_back(Row{trimmed(line.substr(0, first_tab)), line.substr(first_tab + 1, second_tab - first_tab - 1),
                       trimmed(rest.substr(0, 10)), trimmed(rest.substr(16, 17)), rest.substr(40)});
  }
  return rows;
}

TEST(BlockTable, AverageOfZeroLeavesAWholeBlockInEveryRow) {
  const std::vector<Row> rows = table_rows(0, 4096, 3);
  ASSERT_EQ(rows.size(), 8u);
  const char* slack[] = {"512", "1,024", "2,048", "4,096", "8,192", "16,384", "32,768", "65,536"};
  const char* wasted[] = {"1,536", "3,072", "6,144", "12,288", "24,576", "49,152", "98,304", "196,608"};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].blocks, "   0.000");
    EXPECT_EQ(rows[i].slack, slack[i]);
    EXPECT_EQ(rows[i].wasted, wasted[i]);
  }
}

// 1000 / 512 is 1.953125, so 0.046875 of a block, 24 bytes, is slack. An exact multiple has a
// fraction of 0 and therefore shows a whole block of slack: 512 for 1024 bytes.
TEST(BlockTable, ExactMultiplesAndRounding) {
  const struct {
    uint64_t average;
    size_t row;
    const char* blocks;
    const char* slack;
  } cases[] = {
      {1024, 0, "   2.000", "512"},
      {1024, 1, "   1.000", "1,024"},
      {1024, 2, "   0.500", "1,024"},
      {1000, 0, "   1.953", "24"},
      {1000, 1, "   0.977", "24"},
      {1000, 2, "   0.488", "1,048"},
      // 32768.001953125 lies halfway between two floats and rounds to even.
      {16777217, 0, "32768.000", "512"},
      {16777218, 0, "32768.004", "510"},
      {16777219, 0, "32768.008", "508"},
      {5120000, 0, "10000.000", "512"},
  };
  for (const auto& example : cases) {
    const Row row = table_rows(example.average, 512, 1)[example.row];
    EXPECT_EQ(row.blocks, example.blocks) << example.average;
    EXPECT_EQ(row.slack, example.slack) << example.average;
  }
}

// Units compare in whole K: 1536 gives 1 and marks the 1K row, while anything below 1024 gives 0,
// as the 512-byte row does.
TEST(BlockTable, MarksTheRowOfTheAllocationUnitInWholeK) {
  const struct {
    uint32_t unit;
    size_t marked_row;
  } cases[] = {{512, 0}, {0, 0}, {100, 0}, {1023, 0}, {1024, 1}, {1536, 1}, {4096, 3}, {32768, 6}, {65536, 7}};
  for (const auto& example : cases) {
    const std::vector<Row> rows = table_rows(1000, example.unit, 1);
    ASSERT_EQ(rows.size(), 8u) << example.unit;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].marker, i == example.marked_row ? "*" : "") << example.unit << " row " << i;
    }
  }
}

TEST(BlockTable, RowsGoOnToALargerAllocationUnit) {
  const std::vector<Row> rows = table_rows(1000, 1 << 20, 1);
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[8].size, "128K");
  EXPECT_EQ(rows[11].size, "1024K");
  EXPECT_EQ(rows[11].marker, "*");
  EXPECT_EQ(rows[11].slack, "1,047,576");
  // A unit between two powers of two adds rows up to the one below it.
  EXPECT_EQ(table_rows(1000, 96 * 1024, 1).size(), 8u);
  // Blocks of 2^9 to 2^31 bytes make 23 rows; the next doubling, 2^32, exceeds even the largest
  // 32-bit unit.
  EXPECT_EQ(table_rows(1000, 0x80000000u, 1).size(), 23u);
  EXPECT_EQ(table_rows(1000, 0xFFFFFFFFu, 1).size(), 23u);
}

TEST(BlockTable, WastedSpaceIsTheWholeProduct) {
  // 64,536 x 40,000 is past 2^31; the product below is past 2^32.
  EXPECT_EQ(table_rows(1000, 512, 40000)[7].wasted, "2,581,440,000");
  EXPECT_EQ(table_rows(1, 512, 1000000)[7].wasted, "65,535,000,000");
}

}  // namespace
