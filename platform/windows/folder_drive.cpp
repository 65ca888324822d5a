#include "folder_drive.h"

#include "drive_letters.h"
#include "text_conversion.h"

namespace {

struct FolderDrive {
  unsigned drive = DRIVE_LETTERS;  // none
  std::wstring root;               // with its final separator
};

FolderDrive& folder_drive = *new FolderDrive;

bool begins_with(const std::wstring& text, const wchar_t* start) { return text.compare(0, wcslen(start), start) == 0; }

}  // namespace

void set_folder_drive(unsigned drive, const std::wstring& folder) {
  folder_drive.drive = drive;
  folder_drive.root = folder;
  if (folder_drive.root.empty() || folder_drive.root.back() != L'\\') folder_drive.root += L'\\';
}

bool drive_is_folder(unsigned drive) { return drive < DRIVE_LETTERS && drive == folder_drive.drive; }

std::wstring walked_root(unsigned drive) { return drive_is_folder(drive) ? folder_drive.root : drive_root(drive); }

std::wstring long_path(const std::wstring& path) {
  // Already long ("\\?\"), or a device's path ("\\.\"): as it is.
  if (begins_with(path, L"\\\\?\\") || begins_with(path, L"\\\\.\\")) return path;
  if (begins_with(path, L"\\\\")) return L"\\\\?\\UNC\\" + path.substr(2);
  return L"\\\\?\\" + path;
}

std::wstring host_path_of_walk_path(const std::string& path) {
  const std::wstring wide = utf16_from_utf8(path);
  if (wide.size() < 3 || wide[1] != L':' || wide[2] != L'\\') return long_path(wide);
  const unsigned drive = (unsigned)((wide[0] & ~0x20) - L'A');
  return long_path(walked_root(drive) + wide.substr(3));
}
