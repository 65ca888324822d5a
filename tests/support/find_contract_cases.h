// The find contract (platform/contract.h, find.h) as one list of cases that
// every platform's search is held to: the simulated machine's in
// tests/unit/, Linux's in tests/linux/, Windows' in tests/windows/unit/.
// Each of those says how it makes a tree and names a directory, by
// defining make_find_contract_platform(), and includes this file once; the
// cases and the walk that reads them are written here alone.
//
// The walk reads as the core's does: find_first, then find_next until it
// fails, entering each subdirectory right after it is delivered, from the
// record that delivered it. What it met is compared as a sorted list, one
// line an entry: "SUB/B.TXT 7" for a file of 7 bytes, "SUB/" for a
// directory, "SUB/./" and "SUB/../" for its dot entries. The order of a
// listing is the system's own, and the core relies on none.
#ifndef MORVELIN_TESTS_SUPPORT_FIND_CONTRACT_CASES_H
#define MORVELIN_TESTS_SUPPORT_FIND_CONTRACT_CASES_H

#include <gtest/gtest.h>
#include <stdint.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/find.h"

// What a platform has, so that a case that needs it runs there alone.
enum : unsigned {
  CONTRACT_NEEDS_NOTHING = 0,
  CONTRACT_NEEDS_SIZES_PAST_4_GIB = 1,  // DOS's record holds 32 bits
  CONTRACT_NEEDS_HIDDEN_ENTRIES = 2,    // the hidden and system attributes
  CONTRACT_NEEDS_VOLUME_LABELS = 4,     // an entry with the volume label bit
};

struct ContractEntry {
  enum Kind { DIRECTORY, FILE, HIDDEN_DIRECTORY, HIDDEN_FILE, VOLUME_LABEL } kind;
  const char* path;  // below the case's directory, names separated by '/'
  uint64_t size;     // of a file
};

// A platform's side of the tests: a directory made for each case (never a
// drive's root, so its search delivers "." and ".."), and the search
// patterns of the directories in it.
class FindContractPlatform {
 public:
  virtual ~FindContractPlatform() = default;
  // Makes the case's directory with `entries` in it, parents first, and
  // whatever else the platform's search needs before it runs.
  virtual void make(const std::vector<ContractEntry>& entries) = 0;
  // The search pattern of `relative` in the case's directory ("" for the
  // directory itself): its path, the separator and "*.*", as the walk
  // builds them.
  virtual std::string pattern(const std::string& relative) const = 0;
  // The search pattern of a drive's root.
  virtual std::string root_pattern() const = 0;
};

// Defined by each platform's test: its side, and the CONTRACT_NEEDS_* bits
// of what it has.
std::unique_ptr<FindContractPlatform> make_find_contract_platform();
unsigned find_contract_platform_has();

// The walk the core makes, as the lines described above. A search that ends
// in anything but ERROR_NO_SUCH_FILE adds "<directory>: error <number>".
struct ContractWalk {
  int16_t first_status = 0;
  std::vector<std::string> lines;
  FindRecord last{};  // the top directory's record once its search ended
};

// The core's mask: every entry but a volume label.
const uint8_t CONTRACT_WALK_MASK =
    ATTRIBUTE_READ_ONLY | ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM | ATTRIBUTE_DIRECTORY | ATTRIBUTE_ARCHIVE;

inline void contract_walk_into(const std::string& pattern, const std::string& prefix, const FindRecord* entered_from,
                               bool enter, ContractWalk* walk, FindRecord* record) {
  int16_t status = find_first(pattern.c_str(), CONTRACT_WALK_MASK, entered_from, record);
  if (prefix.empty()) walk->first_status = status;
  if (status == 0) {
    do {
      const std::string name = record->name;
      const bool directory = (record->attribute & ATTRIBUTE_DIRECTORY) != 0;
      walk->lines.push_back(prefix + name + (directory ? "/" : " " + std::to_string((uint64_t)record->size)));
      if (directory && !is_dot_entry(record->name) && enter) {
        const std::string below = pattern.substr(0, pattern.size() - 3) + name + PATH_SEPARATOR + "*.*";
        FindRecord inner{};
        contract_walk_into(below, prefix + name + "/", record, true, walk, &inner);
      }
    } while (find_next(record) == 0);
  }
  if (error_number() != ERROR_NO_SUCH_FILE) {
    walk->lines.push_back((prefix.empty() ? "." : prefix) + ": error " + std::to_string(error_number()));
  }
}

// Walks `pattern` and all below it; with `enter` false, that directory alone.
inline ContractWalk contract_walk(const std::string& pattern, bool enter = true) {
  ContractWalk walk;
  contract_walk_into(pattern, "", nullptr, enter, &walk, &walk.last);
  std::sort(walk.lines.begin(), walk.lines.end());
  return walk;
}

struct FindContractCase {
  const char* name;  // the test's: letters, digits and '_'
  unsigned needs;
  std::vector<ContractEntry> tree;
  std::vector<std::string> walked;  // sorted
};

inline std::vector<FindContractCase> find_contract_cases() {
  using E = ContractEntry;
  return {
      {"EmptyDirectoryListsItsDotEntriesAlone", CONTRACT_NEEDS_NOTHING, {}, {"../", "./"}},
      {"FilesAndSubdirectoriesAreEnteredFromTheirRecord",
       CONTRACT_NEEDS_NOTHING,
       {{E::FILE, "A.TXT", 5},
        {E::DIRECTORY, "SUB", 0},
        {E::FILE, "SUB/B.TXT", 7},
        {E::DIRECTORY, "SUB/DEEP", 0},
        {E::FILE, "SUB/DEEP/C", 1234},
        {E::DIRECTORY, "EMPTY", 0}},
       {"../", "./", "A.TXT 5", "EMPTY/", "EMPTY/../", "EMPTY/./", "SUB/", "SUB/../", "SUB/./", "SUB/B.TXT 7",
        "SUB/DEEP/", "SUB/DEEP/../", "SUB/DEEP/./", "SUB/DEEP/C 1234"}},
      // Only "." and ".." are dot entries: the core counts those and enters
      // every other directory.
      {"NamesOfDotsAreNoDotEntries",
       CONTRACT_NEEDS_NOTHING,
       {{E::FILE, ".A", 1}, {E::FILE, "..A", 2}, {E::FILE, "...", 3}, {E::DIRECTORY, ".D", 0}, {E::FILE, ".D/X", 4}},
       {"... 3", "../", "..A 2", "./", ".A 1", ".D/", ".D/../", ".D/./", ".D/X 4"}},
      // The core's mask asks for them: they count like any other.
      {"HiddenAndSystemEntriesAreDelivered",
       CONTRACT_NEEDS_HIDDEN_ENTRIES,
       {{E::HIDDEN_FILE, "HIDDEN.SYS", 10}, {E::HIDDEN_DIRECTORY, "SECRET", 0}, {E::FILE, "SECRET/IN", 20}},
       {"../", "./", "HIDDEN.SYS 10", "SECRET/", "SECRET/../", "SECRET/./", "SECRET/IN 20"}},
      {"VolumeLabelIsNeverDelivered", CONTRACT_NEEDS_VOLUME_LABELS, {{E::VOLUME_LABEL, "LABEL", 0}}, {"../", "./"}},
      {"SizesUpToDosLargestArriveWhole",
       CONTRACT_NEEDS_NOTHING,
       {{E::FILE, "ZERO", 0}, {E::FILE, "MOST", 0xFFFFFFFFull}},
       {"../", "./", "MOST 4294967295", "ZERO 0"}},
      {"SizesPastFourGibibytesArriveWhole",
       CONTRACT_NEEDS_SIZES_PAST_4_GIB,
       {{E::FILE, "FOUR", 1ull << 32}, {E::FILE, "FIVE", (5ull << 30) + 3}},
       {"../", "./", "FIVE 5368709123", "FOUR 4294967296"}},
  };
}

// Named by its name in the tests' listing, in place of its bytes.
inline void PrintTo(const FindContractCase& example, std::ostream* stream) { *stream << example.name; }

// The cases whose needs the platform meets: the others test nothing there.
inline std::vector<FindContractCase> find_contract_cases_of_this_platform() {
  std::vector<FindContractCase> cases;
  for (const FindContractCase& example : find_contract_cases()) {
    if ((find_contract_platform_has() & example.needs) == example.needs) cases.push_back(example);
  }
  return cases;
}

class FindContractSearch : public testing::Test {
 protected:
  std::unique_ptr<FindContractPlatform> platform = make_find_contract_platform();

  void expect_ended(FindRecord* record) {
    for (int again = 0; again < 2; ++again) {
      set_error_number(ERROR_NONE);
      EXPECT_EQ(find_next(record), -1) << "find_next after the end, " << again + 1;
      EXPECT_EQ(error_number(), ERROR_NO_SUCH_FILE) << "find_next after the end, " << again + 1;
    }
  }
};

class FindContract : public FindContractSearch, public testing::WithParamInterface<FindContractCase> {};

TEST_P(FindContract, WalkDeliversTheTree) {
  const FindContractCase& example = GetParam();
  platform->make(example.tree);
  ContractWalk walk = contract_walk(platform->pattern(""));
  EXPECT_EQ(walk.first_status, 0) << error_message_text(error_number());
  EXPECT_EQ(walk.lines, example.walked);
  expect_ended(&walk.last);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindContract, testing::ValuesIn(find_contract_cases_of_this_platform()),
                         [](const testing::TestParamInfo<FindContractCase>& info) { return info.param.name; });

// A directory gone by the time the walk comes to it reads as empty: its
// search fails at once with "no more files".
TEST_F(FindContractSearch, MissingDirectoryFindsNothing) {
  platform->make({});
  FindRecord record{};
  set_error_number(ERROR_NONE);
  EXPECT_EQ(find_first(platform->pattern("MISSING").c_str(), CONTRACT_WALK_MASK, nullptr, &record), -1);
  EXPECT_EQ(error_number(), ERROR_NO_SUCH_FILE);
}

// The root's search delivers no "." or "..", which the core would count as
// directories: under DOS a root has none.
TEST_F(FindContractSearch, DriveRootHasNoDotEntries) {
  platform->make({{ContractEntry::FILE, "F", 1}});
  ContractWalk root = contract_walk(platform->root_pattern(), false);
  EXPECT_EQ(root.first_status, 0) << error_message_text(error_number());
  EXPECT_FALSE(root.lines.empty());
  for (const std::string& line : root.lines) EXPECT_FALSE(line == "./" || line == "../") << line;
  expect_ended(&root.last);
}

#endif
