#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/find.h"
#include "platform/windows/host_errors.h"
#include "windows_test_support.h"

namespace {

const uint8_t DOS_BITS = EVERY_ENTRY;

std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

unsigned dot_entries(const Listing& listing) {
  unsigned count = 0;
  for (const Listed& listed : listing.entries) count += is_dot_entry(listed.name.c_str()) ? 1 : 0;
  return count;
}

class Find : public testing::Test {
 protected:
  TemporaryFolder folder;
};

TEST_F(Find, ListsAFolderWithDosAttributesAndSizes) {
  folder.folder(L"sub")
      .file(L"sub\\inner.txt", 7)
      .file(L"file.txt", 1234)
      .file(L"hidden.sys", 10)
      .attributes(L"hidden.sys", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)
      .file(L"read-only.txt", 20)
      .attributes(L"read-only.txt", FILE_ATTRIBUTE_READONLY)
      .file(L"Gr\u00FC\u00DFe.txt", 30)
      .file(L"\xD83D\xDE00", 40);
  const Listing listing = list_directory(folder.pattern());
  ASSERT_EQ(listing.first_status, 0) << error_message_text(error_number());
  EXPECT_EQ(listing.end_error, ERROR_NO_SUCH_FILE);
  EXPECT_EQ(sorted(listing.names()), sorted({".", "..", "sub", "file.txt", "hidden.sys", "read-only.txt",
                                             "Gr\xC3\xBC\xC3\x9F" "e.txt", "\xF0\x9F\x98\x80"}));

  const struct {
    const char* name;
    uint8_t set;      // bits that must be there
    uint8_t cleared;  // bits that must not
    uint64_t size;
  } expected[] = {
      {".", ATTRIBUTE_DIRECTORY, 0, 0},
      {"..", ATTRIBUTE_DIRECTORY, 0, 0},
      {"sub", ATTRIBUTE_DIRECTORY, ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM, 0},
      {"file.txt", 0, ATTRIBUTE_DIRECTORY | ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM | ATTRIBUTE_READ_ONLY, 1234},
      {"hidden.sys", ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM, ATTRIBUTE_DIRECTORY, 10},
      {"read-only.txt", ATTRIBUTE_READ_ONLY, ATTRIBUTE_DIRECTORY | ATTRIBUTE_HIDDEN, 20},
      {"Gr\xC3\xBC\xC3\x9F" "e.txt", 0, ATTRIBUTE_DIRECTORY, 30},
      {"\xF0\x9F\x98\x80", 0, ATTRIBUTE_DIRECTORY, 40},
  };
  for (const auto& entry : expected) {
    const Listed* listed = listing.entry(entry.name);
    ASSERT_NE(listed, nullptr) << entry.name;
    EXPECT_EQ(listed->attribute & entry.set, entry.set) << entry.name;
    EXPECT_EQ(listed->attribute & entry.cleared, 0) << entry.name;
    // The host's bits past DOS's (normal, not indexed, sparse...) stay
    // with the host's own attributes.
    EXPECT_EQ(listed->attribute & ~DOS_BITS, 0) << entry.name;
    EXPECT_EQ(listed->attribute, listed->host_attributes & DOS_BITS) << entry.name;
    EXPECT_EQ(listed->size, entry.size) << entry.name;
  }
}

// A search that has ended stays ended.
TEST_F(Find, NextAfterTheEndFindsNothing) {
  folder.file(L"only", 1);
  FindRecord record{};
  ASSERT_EQ(find_first(folder.pattern().c_str(), EVERY_ENTRY, nullptr, &record), 0);
  while (find_next(&record) == 0) {
  }
  for (int again = 0; again < 2; ++again) {
    set_error_number(ERROR_NONE);
    EXPECT_EQ(find_next(&record), -1);
    EXPECT_EQ(error_number(), ERROR_NO_SUCH_FILE);
  }
}

// As DOS: read-only and archive entries always; hidden, system and
// directory entries only when the mask asks for every one of their bits.
TEST_F(Find, MaskLeavesOutWhatItDoesNotAskFor) {
  folder.folder(L"sub")
      .file(L"plain", 1)
      .file(L"read-only", 1)
      .attributes(L"read-only", FILE_ATTRIBUTE_READONLY)
      .file(L"hidden", 1)
      .attributes(L"hidden", FILE_ATTRIBUTE_HIDDEN)
      .file(L"system", 1)
      .attributes(L"system", FILE_ATTRIBUTE_SYSTEM)
      .file(L"both", 1)
      .attributes(L"both", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  const struct {
    uint8_t mask;
    std::vector<std::string> names;
  } cases[] = {
      {0, {"plain", "read-only"}},
      {ATTRIBUTE_READ_ONLY | ATTRIBUTE_ARCHIVE, {"plain", "read-only"}},
      {ATTRIBUTE_HIDDEN, {"hidden", "plain", "read-only"}},
      {ATTRIBUTE_SYSTEM, {"plain", "read-only", "system"}},
      {ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM, {"both", "hidden", "plain", "read-only", "system"}},
      {ATTRIBUTE_DIRECTORY, {".", "..", "plain", "read-only", "sub"}},
      {EVERY_ENTRY, {".", "..", "both", "hidden", "plain", "read-only", "sub", "system"}},
  };
  for (const auto& example : cases) {
    const Listing listing = list_directory(folder.pattern(), example.mask);
    EXPECT_EQ(listing.first_status, 0) << (int)example.mask;
    EXPECT_EQ(listing.end_error, ERROR_NO_SUCH_FILE) << (int)example.mask;
    EXPECT_EQ(sorted(listing.names()), example.names) << "mask " << (int)example.mask;
  }
}

TEST_F(Find, SizesPastFourGibibytesArriveWhole) {
  const uint64_t sizes[] = {0xFFFFFFFFull, 0x100000000ull, (5ull << 30) + 3};
  for (uint64_t size : sizes) folder.file(L"size-" + std::to_wstring(size), size);
  const Listing listing = list_directory(folder.pattern());
  ASSERT_EQ(listing.first_status, 0);
  for (uint64_t size : sizes) {
    const Listed* listed = listing.entry("size-" + std::to_string(size));
    ASSERT_NE(listed, nullptr) << size;
    EXPECT_EQ(listed->size, size);
  }
}

// `count` bytes written into a new file `path`, so that it takes clusters.
void write_new_file(const std::wstring& path, size_t count) {
  const HANDLE file = CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << utf8_text(path);
  const std::string bytes(count, 'x');
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, bytes.data(), (DWORD)count, &written, nullptr) && written == count);
  CloseHandle(file);
}

// What the file `path` takes, as its own handle tells it.
uint64_t allocation_by_handle(const std::wstring& path) {
  const HANDLE file = CreateFileW((L"\\\\?\\" + path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
  FILE_STANDARD_INFO standard{};
  const bool told = file != INVALID_HANDLE_VALUE &&
                    GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return told ? (uint64_t)standard.AllocationSize.QuadPart : UINT64_MAX;
}

// Each file's allocation comes with its entry, as the file's own handle
// tells it: none for a file of 0 bytes or a hole past 4 GiB, whole
// clusters for a few bytes written.
TEST_F(Find, TellsEachFilesAllocationAsItsHandleDoes) {
  folder.file(L"empty", 0).file(L"sparse", 5ull << 30).folder(L"sub");
  write_new_file(folder.path(L"few"), 3);
  write_new_file(folder.path(L"more"), 10000);
  const Listing listing = list_directory(folder.pattern());
  ASSERT_EQ(listing.first_status, 0);
  for (const char* name : {"empty", "sparse", "few", "more"}) {
    const Listed* listed = listing.entry(name);
    ASSERT_NE(listed, nullptr) << name;
    uint64_t allocated = UINT64_MAX;
    EXPECT_TRUE(find_allocated_bytes(&listed->record, &allocated)) << name;
    EXPECT_EQ(allocated, allocation_by_handle(folder.path(wide_text(name)))) << name;
  }
  uint64_t allocated = 0;
  find_allocated_bytes(&listing.entry("empty")->record, &allocated);
  EXPECT_EQ(allocated, 0u);
  find_allocated_bytes(&listing.entry("sparse")->record, &allocated);
  EXPECT_LT(allocated, 1u << 20);
  find_allocated_bytes(&listing.entry("few")->record, &allocated);
  EXPECT_GT(allocated, 3u);
  find_allocated_bytes(&listing.entry("more")->record, &allocated);
  EXPECT_GE(allocated, 10000u);
}

// Without the \\?\ prefix Windows drops a trailing dot or blank, and the
// walk would read "name." as "name" and never read "name." itself.
TEST_F(Find, NamesWithATrailingDotOrBlankAreReadAsThemselves) {
  folder.folder(L"name").file(L"name\\in-name", 1);
  folder.folder(L"name.").file(L"name.\\in-name-dot", 2);
  folder.folder(L"name ").file(L"name \\in-name-blank", 3);
  folder.folder(L"name..").file(L"name..\\in-name-dots", 4);
  const Listing parent = list_directory(folder.pattern());
  ASSERT_EQ(parent.first_status, 0);
  EXPECT_EQ(sorted(parent.names()), sorted({".", "..", "name", "name.", "name ", "name.."}));

  const struct {
    const wchar_t* folder;
    const char* file;
  } cases[] = {
      {L"name", "in-name"}, {L"name.", "in-name-dot"}, {L"name ", "in-name-blank"}, {L"name..", "in-name-dots"}};
  for (const auto& example : cases) {
    const Listing listing = list_directory(folder.pattern(example.folder), EVERY_ENTRY,
                                           &parent.entry(utf8_text(example.folder))->record);
    ASSERT_EQ(listing.first_status, 0) << example.file;
    EXPECT_EQ(sorted(listing.names()), sorted({".", "..", example.file}));
  }
}

// Windows cuts a path at MAX_PATH unless it has the \\?\ prefix.
TEST_F(Find, ReadsAFolderPastMaxPath) {
  std::wstring deep = L"deep";
  folder.folder(deep);
  while (folder.path(deep).size() <= MAX_PATH + 20) {
    deep += L"\\" + std::wstring(50, L'd');
    folder.folder(deep);
  }
  folder.file(deep + L"\\at-the-bottom", 5);
  const Listing listing = list_directory(folder.pattern(deep));
  ASSERT_EQ(listing.first_status, 0) << error_message_text(error_number());
  ASSERT_NE(listing.entry("at-the-bottom"), nullptr);
  EXPECT_EQ(listing.entry("at-the-bottom")->size, 5u);
}

// A folder that is a reparse point (a symbolic link, a junction) is counted
// as a directory and, entered, lists only "." and "..": the walk never
// leaves the drive through it nor runs round a cycle.
TEST_F(Find, FolderThatIsAReparsePointReadsAsEmpty) {
  folder.folder(L"target").file(L"target\\inside", 9).folder(L"target\\below");
  if (!folder.folder_link(L"link", L"target")) GTEST_SKIP() << "this system makes no symbolic link to a folder";
  const Listing parent = list_directory(folder.pattern());
  ASSERT_EQ(parent.first_status, 0);
  const Listed* link = parent.entry("link");
  ASSERT_NE(link, nullptr);
  EXPECT_NE(link->attribute & ATTRIBUTE_DIRECTORY, 0);
  EXPECT_NE(link->host_attributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
  EXPECT_EQ(link->size, 0u);

  const Listing through_link = list_directory(folder.pattern(L"link"), EVERY_ENTRY, &link->record);
  ASSERT_EQ(through_link.first_status, 0);
  EXPECT_EQ(through_link.names(), (std::vector<std::string>{".", ".."}));
  for (const Listed& dot : through_link.entries) EXPECT_EQ(dot.attribute, ATTRIBUTE_DIRECTORY) << dot.name;
  EXPECT_EQ(through_link.end_error, ERROR_NO_SUCH_FILE);

  // The folder itself, entered as itself, is read.
  const Listing target = list_directory(folder.pattern(L"target"), EVERY_ENTRY, &parent.entry("target")->record);
  EXPECT_EQ(sorted(target.names()), sorted({".", "..", "inside", "below"}));
}

// A folder read as empty lists what a search with that mask lists of any
// empty folder: no "." or ".." when the mask asks for no directories.
TEST_F(Find, FolderReadAsEmptyKeepsToTheMask) {
  folder.folder(L"empty").folder(L"target");
  if (!folder.folder_link(L"link", L"target")) GTEST_SKIP() << "this system makes no symbolic link to a folder";
  const Listing parent = list_directory(folder.pattern());
  ASSERT_NE(parent.entry("link"), nullptr);
  const uint8_t files_only = ATTRIBUTE_READ_ONLY | ATTRIBUTE_ARCHIVE;
  const Listing empty = list_directory(folder.pattern(L"empty"), files_only, &parent.entry("empty")->record);
  const Listing read_as_empty = list_directory(folder.pattern(L"link"), files_only, &parent.entry("link")->record);
  EXPECT_EQ(read_as_empty.first_status, empty.first_status);
  EXPECT_EQ(read_as_empty.names(), empty.names());
  EXPECT_EQ(read_as_empty.end_error, empty.end_error);
}

// "." and ".." come once each in a subfolder, never in a drive's root, and
// no other name passes for one of them.
TEST_F(Find, DotEntriesAreExactlyDotAndDotDot) {
  folder.folder(L"sub").file(L"sub\\.a", 1).file(L"sub\\..a", 1).file(L"sub\\...", 1).file(L"sub\\a.", 1);
  const Listing sub = list_directory(folder.pattern(L"sub"));
  ASSERT_EQ(sub.first_status, 0);
  EXPECT_EQ(sorted(sub.names()), sorted({".", "..", ".a", "..a", "...", "a."}));
  EXPECT_EQ(dot_entries(sub), 2u);

  const Listing root = list_directory("C:\\*.*");
  ASSERT_EQ(root.first_status, 0) << error_message_text(error_number());
  EXPECT_FALSE(root.entries.empty());
  EXPECT_EQ(dot_entries(root), 0u);
}

// A folder that is gone when the walk reaches it is an empty one; a drive
// whose root is not there is the drive's failure, with the host's cause.
TEST_F(Find, MissingFolderIsEmptyAndMissingRootAnError) {
  const Listing missing = list_directory(folder.pattern(L"missing"));
  EXPECT_EQ(missing.first_status, -1);
  EXPECT_EQ(missing.end_error, ERROR_NO_SUCH_FILE);

  const int unmapped = unmapped_drive();
  ASSERT_GE(unmapped, 0) << "every letter names a drive";
  const std::string root = std::string(1, (char)('A' + unmapped)) + ":\\*.*";
  const Listing no_root = list_directory(root);
  EXPECT_EQ(no_root.first_status, -1) << root;
  EXPECT_GT(no_root.end_error, HOST_ERRORS) << root;  // a host cause, not DOS's "No such file"
  EXPECT_STRNE(error_message_text(no_root.end_error), "Unknown error") << root;
}

// A pattern that is not a path, the separator and "*.*" finds nothing.
TEST_F(Find, PatternThatIsNoFolderSearchFindsNothing) {
  const std::string folder_path = utf8_text(folder.path());
  const std::string patterns[] = {"", "C:", "C:\\", "C:\\*", "C:*.*", "*.*", "C:\\*.txt", folder_path,
                                  folder_path + "\\*", folder_path + "\\"};
  for (const std::string& pattern : patterns) {
    const Listing listing = list_directory(pattern);
    EXPECT_EQ(listing.first_status, -1) << pattern;
    EXPECT_EQ(listing.end_error, ERROR_NO_SUCH_FILE) << pattern;
  }
}

}  // namespace
