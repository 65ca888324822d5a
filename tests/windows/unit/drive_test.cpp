#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/drive.h"
#include "platform/windows/drive_letters.h"
#include "windows_test_support.h"

namespace {

const unsigned DRIVE_C = 2;
const unsigned DRIVE_Z = 25;

TEST(DriveLetters, RootOfEachLetter) {
  EXPECT_EQ(drive_root(0), L"A:\\");
  EXPECT_EQ(drive_root(DRIVE_C), L"C:\\");
  EXPECT_EQ(drive_root(DRIVE_Z), L"Z:\\");
}

// C: is there on Windows and under wine alike, Z: under wine is the host's
// root; a letter that names nothing and numbers past Z: are no drive.
TEST(DriveLetters, WhichDrivesExist) {
  EXPECT_TRUE(drive_exists(DRIVE_C));
  if (under_wine()) {
    EXPECT_TRUE(drive_exists(DRIVE_Z));
  }
  const int unmapped = unmapped_drive();
  ASSERT_GE(unmapped, 0) << "every letter names a drive";
  EXPECT_FALSE(drive_exists((unsigned)unmapped)) << (char)('A' + unmapped);
  for (unsigned past : {26u, 27u, 255u, 0xFFFFFFFFu}) EXPECT_FALSE(drive_exists(past)) << past;
}

// The walk tells a valid letter by selecting it and reading the default
// back, as under DOS; the count of letters comes back whatever happens.
TEST(DefaultDrive, SelectingTakesOnlyADriveThatExists) {
  const int unmapped = unmapped_drive();
  ASSERT_GE(unmapped, 0) << "every letter names a drive";
  const struct {
    unsigned drive;
    unsigned default_after;
  } steps[] = {
      {DRIVE_C, DRIVE_C},
      {(unsigned)unmapped, DRIVE_C},
      {26, DRIVE_C},
      {255, DRIVE_C},
      {DRIVE_Z, under_wine() ? DRIVE_Z : DRIVE_C},
      {DRIVE_C, DRIVE_C},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(select_default_drive((uint8_t)step.drive), DRIVE_LETTERS) << step.drive;
    EXPECT_EQ(get_default_drive(), step.default_after) << "after selecting " << step.drive;
  }
}

// The default is read once, from the current directory, on first asking:
// each case runs in a process of its own that starts in that directory. The
// process ends by _exit, so it removes the folder it made itself.
[[noreturn]] void exit_with_default_drive_from(const std::wstring& directory, TemporaryFolder* made = nullptr) {
  if (!SetCurrentDirectoryW(directory.c_str())) _exit(200);
  const int drive = get_default_drive();
  if (made != nullptr) {
    SetCurrentDirectoryW(L"C:\\");
    made->remove();
  }
  _exit(drive);
}

TEST(DefaultDrive, IsTheDriveOfTheCurrentDirectory) {
  EXPECT_EXIT(exit_with_default_drive_from(L"C:\\"), testing::ExitedWithCode(DRIVE_C), "");
  EXPECT_EXIT(exit_with_default_drive_from(L"c:\\"), testing::ExitedWithCode(DRIVE_C), "");  // the case of a letter
  if (under_wine()) {
    EXPECT_EXIT(exit_with_default_drive_from(L"Z:\\"), testing::ExitedWithCode(DRIVE_Z), "");
    EXPECT_EXIT(exit_with_default_drive_from(L"z:\\"), testing::ExitedWithCode(DRIVE_Z), "");
  }
}

// Under wine the current directory's path may be longer than MAX_PATH; its
// drive is its drive all the same.
TEST(DefaultDrive, IsTheDriveOfADeepCurrentDirectory) {
  if (!under_wine()) GTEST_SKIP() << "a current directory past MAX_PATH needs wine";
  TemporaryFolder folder;
  std::wstring deep = L"deep";
  folder.folder(deep);
  while (folder.path(deep).size() <= MAX_PATH + 40) {
    deep += L"\\" + std::wstring(40, L'd');
    folder.folder(deep);
  }
  // The same folder through Z:, the host's root, so that it is not C:, the
  // drive a current directory without a letter falls back to.
  const auto unix_file_name = (char*(CDECL*)(const wchar_t*))(void*)GetProcAddress(
      GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
  ASSERT_NE(unix_file_name, nullptr);
  char* unix_path = unix_file_name(folder.path(deep).c_str());
  ASSERT_NE(unix_path, nullptr);
  std::wstring through_z = L"Z:" + wide_text(unix_path);
  HeapFree(GetProcessHeap(), 0, unix_path);
  for (wchar_t& character : through_z) {
    if (character == L'/') character = L'\\';
  }
  ASSERT_GT(through_z.size(), (size_t)MAX_PATH);
  EXPECT_EXIT(exit_with_default_drive_from(through_z, &folder), testing::ExitedWithCode(DRIVE_Z), "")
      << "from " << utf8_text(through_z);
}

}  // namespace
