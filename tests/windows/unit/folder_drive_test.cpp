#include <gtest/gtest.h>

#include <string>

#include "platform/windows/drive_letters.h"
#include "platform/windows/folder_drive.h"

namespace {

const unsigned DRIVE_M = 12;
const unsigned DRIVE_X = 23;

TEST(FolderDrive, LongPathOfEachForm) {
  const struct {
    const wchar_t* path;
    const wchar_t* long_form;
  } cases[] = {
      {L"M:\\", L"\\\\?\\M:\\"},
      {L"M:\\GAMES\\OLD.", L"\\\\?\\M:\\GAMES\\OLD."},
      {L"\\\\server\\share\\dir", L"\\\\?\\UNC\\server\\share\\dir"},
      {L"\\\\?\\C:\\x", L"\\\\?\\C:\\x"},
      {L"\\\\?\\UNC\\server\\share", L"\\\\?\\UNC\\server\\share"},
      {L"\\\\.\\C:\\x", L"\\\\.\\C:\\x"},
  };
  for (const auto& example : cases) EXPECT_EQ(long_path(example.path), example.long_form);
}

// The walk's paths of a drive that stands for a folder are the folder's;
// every other drive's are its own.
TEST(FolderDrive, WalkPathsOfTheFolderDriveAreUnderTheFolder) {
  const struct {
    unsigned drive;
    const wchar_t* folder;
    const char* walk_path;
    const wchar_t* host_path;
  } cases[] = {
      {DRIVE_M, L"M:\\GAMES", "M:\\", L"\\\\?\\M:\\GAMES\\"},
      {DRIVE_M, L"M:\\GAMES", "M:\\OLD\\", L"\\\\?\\M:\\GAMES\\OLD\\"},
      {DRIVE_M, L"M:\\GAMES", "C:\\OLD\\", L"\\\\?\\C:\\OLD\\"},
      {DRIVE_M, L"M:\\", "M:\\OLD\\", L"\\\\?\\M:\\OLD\\"},
      {DRIVE_X, L"\\\\server\\share", "X:\\d\\", L"\\\\?\\UNC\\server\\share\\d\\"},
      {DRIVE_X, L"\\\\server\\share\\sub", "X:\\", L"\\\\?\\UNC\\server\\share\\sub\\"},
      {DRIVE_X, L"\\\\server\\share\\sub", "M:\\\xC3\xA9\\", L"\\\\?\\M:\\\u00E9\\"},
  };
  for (const auto& example : cases) {
    set_folder_drive(example.drive, example.folder);
    EXPECT_TRUE(drive_is_folder(example.drive));
    EXPECT_EQ(host_path_of_walk_path(example.walk_path), example.host_path) << example.walk_path;
  }
  // A folder's drive is there, whatever the host has at its letter; the
  // drive that stood for a folder before is a drive again.
  set_folder_drive(DRIVE_X, L"\\\\server\\share");
  EXPECT_TRUE(drive_exists(DRIVE_X));
  EXPECT_EQ(walked_root(DRIVE_X), L"\\\\server\\share\\");
  EXPECT_FALSE(drive_is_folder(DRIVE_M));
  EXPECT_EQ(walked_root(DRIVE_M), L"M:\\");
  set_folder_drive(DRIVE_LETTERS, L"");
  EXPECT_FALSE(drive_is_folder(DRIVE_X));
}

}  // namespace
