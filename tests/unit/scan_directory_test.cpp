#include "scan/scan_directory.h"

#include <string>
#include <vector>

#include "../support/sim_fixture.h"
#include "platform/errors.h"

namespace {

struct Counts {
  uint64_t directories;
  uint64_t files;
  uint64_t bytes;
};

Counts counts() {
  return Counts{scan_totals.directory_count, scan_totals.file_count, wide_low_u64(scan_totals.total_bytes)};
}

void expect_counts(const Counts& expected, const char* what) {
  EXPECT_EQ(scan_totals.directory_count, expected.directories) << what;
  EXPECT_EQ(scan_totals.file_count, expected.files) << what;
  EXPECT_EQ(wide_low_u64(scan_totals.total_bytes), expected.bytes) << what;
}

TEST(ScanDirectory, ProgressLineAsEachDirectoryAndFileIsShown) {
  load_machine(
      "drive C none\n"
      "file C:\\COMMAND.COM 1\n"
      "file C:\\IO.SYS 1\n"
      "dir C:\\DOS\n"
      "file C:\\DOS\\ANSI.SYS 1\n"
      "file C:\\CONFIG.SYS 1\n");
  sim_machine().record_console = true;
  EXPECT_EQ(scan_directory("C:\\"), 1);
  const std::vector<std::string> expected = {
      "C:\\",              // walk of C:\ begins (written, then cleared)
      "C:\\",
      "C:\\COMMAND.COM",   // file COMMAND.COM
      "C:\\IO.SYSD.COM",   // file IO.SYS
      "C:\\DOS\\YSD.COM",  // walk of C:\DOS begins: written over the line...
      "C:\\DOS\\",         // ...and the rest cleared
      "C:\\DOS\\ANSI.SYS", // file ANSI.SYS
      "C:\\CONFIG.SYSYS",  // back in C:\, file CONFIG.SYS
  };
  EXPECT_EQ(sim_machine().console_history, expected);
}

TEST(ScanDirectory, CountsEntriesOfEveryKind) {
  load_machine(
      "drive C none\n"
      "file C:\\EMPTY.DAT 0\n"
      "file C:\\HIDDEN.SYS 10 02\n"
      "file C:\\SYSTEM.SYS 20 07\n"
      "file C:\\READONLY 30 01\n"
      "file C:\\VOLUME 0 08\n"
      "dir C:\\SECRET 12\n"
      "file C:\\SECRET\\INSIDE 40\n"
      "dir C:\\ONLYDOTS\n"
      "file C:\\.PROFILE 50\n"
      "dir C:\\.CACHE\n"
      "file C:\\.CACHE\\X 60\n");
  EXPECT_EQ(scan_directory("C:\\"), 1);
  // Three subdirectories with their two dot entries each; the volume label
  // is not delivered; names that merely begin with a dot are ordinary.
  expect_counts(Counts{9, 7, 210}, "mixed tree");
  const uint64_t squares = 100 + 400 + 900 + 1600 + 2500 + 3600;
  EXPECT_EQ(wide_low_u64(scan_totals.sum_of_squares), squares);
}

TEST(ScanDirectory, RootSearchFailures) {
  const struct {
    const char* code;
    int16_t result;
    int16_t error;
  } cases[] = {
      {"18", 1, ERROR_NO_SUCH_FILE}, {"2", 1, ERROR_NO_SUCH_FILE},      {"3", 1, ERROR_NO_SUCH_FILE},
      {"5", 0, ERROR_PERMISSION_DENIED}, {"21", 0, ERROR_UNKNOWN},     {"15", 0, ERROR_CROSS_DEVICE_LINK},
  };
  for (const auto& example : cases) {
    load_machine(std::string("drive C none\nfile C:\\A 5\nfindfirst-error C:\\ ") + example.code + "\n");
    EXPECT_EQ(scan_directory("C:\\"), example.result) << example.code;
    EXPECT_EQ(error_number(), example.error) << example.code;
    expect_counts(Counts{0, 0, 0}, example.code);
  }
}

TEST(ScanDirectory, EmptyRootReturnsOneWithNothingCounted) {
  load_machine("drive C none\n");
  EXPECT_EQ(scan_directory("C:\\"), 1);
  expect_counts(Counts{0, 0, 0}, "empty root");
}

TEST(ScanDirectory, FailingSubdirectoryIsCountedOnceAndTheWalkGoesOn) {
  load_machine(
      "drive C none\n"
      "dir C:\\LOCKED\n"
      "file C:\\LOCKED\\A 1\n"
      "file C:\\AFTER 2\n"
      "findfirst-error C:\\LOCKED 5\n");
  sim_machine().record_console = true;
  EXPECT_EQ(scan_directory("C:\\"), 1);
  expect_counts(Counts{1, 1, 2}, "locked subdirectory");
  const std::vector<std::string> expected = {"C:\\", "C:\\", "C:\\LOCKED\\", "C:\\LOCKED\\", "C:\\AFTERD\\"};
  EXPECT_EQ(sim_machine().console_history, expected);
  EXPECT_EQ(sim_machine().standard_error, "");
}

TEST(ScanDirectory, FindNextFailingPartWayKeepsWhatWasCounted) {
  load_machine(
      "drive C none\n"
      "file C:\\A 1\nfile C:\\B 2\nfile C:\\C 4\n"
      "findnext-error C:\\ 2 5\n");
  EXPECT_EQ(scan_directory("C:\\"), 1);
  expect_counts(Counts{0, 2, 3}, "read error after two entries");
}

TEST(ScanDirectory, QuietWalkCountsTheSameAndTouchesNoConsole) {
  const std::string tree = "drive C none\ndir C:\\D\nfile C:\\D\\X 7\nfile C:\\Y 8\n";
  load_machine(tree);
  scan_directory("C:\\");
  const Counts loud = counts();

  load_machine(tree);
  scan_totals.quiet = 1;
  sim_machine().record_console = true;
  sim_machine().window.column = 7;  // a cursor query would have no trace: watch the cursor instead
  scan_directory("C:\\");
  expect_counts(loud, "quiet");
  EXPECT_TRUE(sim_machine().console_history.empty());
  EXPECT_EQ(sim_machine().window.column, 7);
  EXPECT_EQ(sim_screen_row(sim_machine().screen, 0), "");
}

// A chain of directories named by `names`, each below the one before it,
// with a file in the deepest.
std::string chain(const std::vector<std::string>& names) {
  std::string description = "drive C none\n";
  std::string path = "C:";
  for (const std::string& name : names) {
    path += "\\" + name;
    description += "dir " + path + "\n";
  }
  return description + "file " + path + "\\F 1\n";
}

TEST(ScanDirectory, DirectoriesTooDeepForThePathBuffersAreCountedNotWalked) {
  // Nine levels of eight-character names: C:\AAAAAAAA is 11 characters and
  // each level adds 9, so the eighth level (74) is read, the ninth (83)
  // only counted.
  std::vector<std::string> names;
  for (char letter = 'A'; letter < 'A' + 9; ++letter) names.push_back(std::string(8, letter));
  load_machine(chain(names));
  EXPECT_EQ(scan_directory("C:\\"), 1);
  expect_counts(Counts{9 + 8 * 2, 0, 0}, "nine levels");
  // Its path is longer than a path buffer, and noted whole all the same.
  std::string ninth = "C:";
  for (const std::string& name : names) ninth += "\\" + name;
  ASSERT_EQ(unread_directories.count, 1u);
  EXPECT_STREQ(unread_directories.kept[0].path, ninth.c_str());
  EXPECT_EQ(unread_directories.kept[0].error, ERROR_PATH_TOO_LONG);

  // The last path that is read is 75 characters long, as DOS's search
  // pattern of 79 characters allows; one more is not. Five levels of
  // 12-character names come to 67 characters.
  const struct {
    size_t last_name_length;
    uint64_t directories;
    uint64_t files;
  } cases[] = {{7, 6 + 6 * 2, 1}, {8, 6 + 5 * 2, 0}};
  for (const auto& example : cases) {
    const std::string name = "ABCDEFGH.IJK";
    load_machine(chain({name, name, name, name, name, std::string(example.last_name_length, 'Z')}));
    EXPECT_EQ(scan_directory("C:\\"), 1);
    expect_counts(Counts{example.directories, example.files, example.files}, "limit");
    EXPECT_EQ(unread_directories.count, example.files == 0 ? 1u : 0u) << example.last_name_length;
  }
}

}  // namespace
