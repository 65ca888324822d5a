// The Linux program's detailed sections (-d, --detail) on trees made for
// each test, against a reckoning from lstat of every file in the tree; and
// the options in any place, unknown or given twice.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../support/detail_reckoning.h"
#include "../support/report_text.h"
#include "../support/requirement.h"
#include "../support/run_morvelin.h"
#include "../support/run_process.h"
#include "../support/temporary_tree.h"
#include "../support/text_lines.h"

namespace fs = std::filesystem;

namespace {

ProcessResult run_morvelin(const std::string& root, const std::vector<std::string>& arguments,
                           ProcessOptions options = {}) {
  return run_morvelin_on(root, arguments, options);
}

// What lstat tells of the tree's files (every entry but directories, each
// inode once): their sizes, and the 512-byte blocks they take.
struct TreeFiles {
  std::vector<uint64_t> sizes;
  unsigned __int128 allocated = 0;
};

TreeFiles files_of(const std::string& root) {
  TreeFiles files;
  std::set<std::pair<dev_t, ino_t>> seen;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    struct stat status;
    if (lstat(entry.path().c_str(), &status) != 0 || S_ISDIR(status.st_mode)) continue;
    if (!seen.insert({status.st_dev, status.st_ino}).second) continue;
    files.sizes.push_back((uint64_t)status.st_size);
    files.allocated += (unsigned __int128)status.st_blocks * 512;
  }
  return files;
}

uint64_t allocation_unit_of(const std::string& root) {
  struct statvfs status;
  return statvfs(root.c_str(), &status) == 0 ? status.f_frsize : 0;
}

// Every number of the sections against the reckoning. The space taken now
// is what st_blocks tells, or while the system's figure is not taken, the
// space of the drive's own row.
void expect_sections_as_reckoned(const std::string& root, const std::string& output) {
  const TreeFiles files = files_of(root);
  const uint64_t unit = allocation_unit_of(root);
  const std::vector<Words> rows = reckoned_exact_rows(files.sizes, unit);
  EXPECT_EQ(exact_rows_of(output), rows);
  EXPECT_EQ(class_lines_of(output), reckoned_class_lines(files.sizes));
  const std::string taken = line_starting(output, "Space the files take now");
  std::string own_row_space = "?";
  for (const Words& row : rows) {
    if (row.back() == "*" && row[0] == std::to_string(unit >> 10) + "K") own_row_space = row[row.size() - 4];
  }
  if (taken.find("(the drive's row above)") != std::string::npos) {
    EXPECT_EQ(taken, "Space the files take now  : " + own_row_space + " bytes (the drive's row above)");
  } else {
    EXPECT_EQ(taken, "Space the files take now  : " + group_thousands(files.allocated) + " bytes");
  }
}

// Other processes on the machine change the free space between two runs.
std::string without_free_space(std::string text) {
  const size_t at = text.find("\nDisk space available");
  return at == std::string::npos ? text : text.erase(at, text.find('\n', at + 1) - at);
}

void build_edges(TemporaryTree& tree) {
  tree.directory("powers").directory("empty").directory("deep").directory("deep/er");
  for (int bits = 0; bits <= 20; ++bits) {
    const uint64_t size = (uint64_t)1 << bits;
    tree.file("powers/less" + std::to_string(bits), size - 1).file("powers/at" + std::to_string(bits), size);
    tree.file("powers/more" + std::to_string(bits), size + 1);
  }
  tree.file("deep/er/zero", 0).file("deep/zero", 0).file("written", 0);
  tree.hard_link("deep/er/same", "powers/at10").symbolic_link("link", "powers/at3").symbolic_link("dangling", "none");
}

TEST(Detail, SectionsAgreeWithTheTreesFiles) {
  TemporaryTree tree;
  build_edges(tree);
  // Bytes written take space; a sparse file takes none.
  tree.written("written", 0, 10000);
  const ProcessResult run = run_morvelin(tree.root(), {"C:", "-d"});
  ASSERT_EQ(run.status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_error, BANNER);
  expect_sections_as_reckoned(tree.root(), run.standard_output);
  // The report before them as it is without the option (but for the free
  // space, which other processes on the machine change meanwhile).
  const ProcessResult plain = run_morvelin(tree.root(), {"C:"});
  const std::string detailed = without_free_space(run.standard_output);
  // The plain report ends in the line feed after the table.
  std::string report = without_free_space(plain.standard_output);
  ASSERT_EQ(report.back(), '\n');
  report.pop_back();
  EXPECT_EQ(detailed.substr(0, report.size()), report);
  EXPECT_EQ(detailed.compare(report.size(), 15, "\n\nExact slack: "), 0);
}

// Sizes past 2^32 and up to the largest a file may have, sparse: the sums
// pass 2^64.
TEST(Detail, SparseFilesPastSixtyFourBitsInSum) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  const uint64_t largest = 0x7FFFFFFFFFFFFFFFull;
  tree.file("a", largest).file("b", largest).file("c", largest - 1).file("d", 1ull << 32).file("e", (1ull << 32) + 1);
  tree.file("empty", 0).file("tera", 1ull << 40);
  const ProcessResult run = run_morvelin(tree.root(), {"--detail", "C:"});
  ASSERT_EQ(run.status, 0) << run.standard_error;
  expect_sections_as_reckoned(tree.root(), run.standard_output);
  EXPECT_EQ(line_starting(run.standard_output, "4E - 8E"),
            "4E - 8E              3   42.9  100.0 27,670,116,110,564,327,420  100.0 ##############");
}

TEST(Detail, OptionInAnyPlaceGivesTheSameReport) {
  TemporaryTree tree;
  build_edges(tree);
  const ProcessResult reference = run_morvelin(tree.root(), {"C:", "-d"});
  ASSERT_EQ(reference.status, 0) << reference.standard_error;
  ProcessOptions inside;
  inside.directory = tree.path("deep");
  const std::vector<std::string> same[] = {{"-d", "C:"}, {"--detail", "C:"}, {"C:", "--detail"}, {"c:", "-d"}};
  for (const auto& arguments : same) {
    const ProcessResult run = run_morvelin(tree.root(), arguments);
    EXPECT_EQ(run.status, 0) << arguments[0];
    EXPECT_EQ(without_free_space(run.standard_output), without_free_space(reference.standard_output))
        << arguments[0] << " " << arguments[1];
  }
  // Alone, the option names no drive: the current directory's.
  for (const char* option : {"-d", "--detail"}) {
    const ProcessResult run = run_morvelin(tree.root(), {option}, inside);
    EXPECT_EQ(run.status, 0) << option << ": " << run.standard_error;
    EXPECT_EQ(without_free_space(run.standard_output), without_free_space(reference.standard_output)) << option;
  }
}

// Told as such wherever the current directory is, on a drive or not.
TEST(Detail, UnknownOrRepeatedOptionIsAnErrorWithNothingOnStandardOutput) {
  TemporaryTree tree;
  TemporaryTree elsewhere;
  const struct {
    std::vector<std::string> arguments;
    std::string told;
  } cases[] = {
      {{"-z"}, linux_unknown_option("-z")},
      {{"--zzz"}, linux_unknown_option("--zzz")},
      {{"C:", "-z"}, linux_unknown_option("-z")},
      {{"-dd", "C:"}, linux_unknown_option("-dd")},
      {{"--detail=yes"}, linux_unknown_option("--detail=yes")},
      {{"Q:", "--zzz"}, linux_unknown_option("--zzz")},
      {{"-d", "-d"}, linux_option_twice("-d")},
      {{"-d", "C:", "--detail"}, linux_option_twice("--detail")},
  };
  for (const std::string& directory : {tree.root(), elsewhere.root()}) {
    ProcessOptions options;
    options.directory = directory;
    for (const auto& example : cases) {
      const ProcessResult run = run_morvelin(tree.root(), example.arguments, options);
      EXPECT_EQ(run.status, 1) << example.told << " in " << directory;
      EXPECT_EQ(run.standard_output, "") << example.told << " in " << directory;
      EXPECT_EQ(run.standard_error, BANNER + example.told) << directory;
    }
  }
}

}  // namespace
