// The default drive on a Windows host: the current directory's drive, which
// the program then keeps as its own (it never changes the directory).

#include "../../platform/drive.h"

#include "windows_api.h"

#include <string>

#include "drive_letters.h"
#include "folder_drive.h"

namespace {

// The drive of the current directory; C: when it has none (a UNC path).
// The directory may be longer than MAX_PATH: it is read whole.
unsigned current_directory_drive() {
  std::wstring path(GetCurrentDirectoryW(0, nullptr), L'\0');
  const DWORD length = path.empty() ? 0 : GetCurrentDirectoryW((DWORD)path.size(), &path[0]);
  if (length >= 2 && length < path.size() && path[1] == L':') {
    const wchar_t letter = path[0] & ~0x20;
    if (letter >= L'A' && letter <= L'Z') return (unsigned)(letter - L'A');
  }
  return 2;
}

unsigned& default_drive() {
  static unsigned drive = current_directory_drive();
  return drive;
}

}  // namespace

std::wstring drive_root(unsigned drive) { return std::wstring(1, (wchar_t)(L'A' + drive)) + L":\\"; }

bool drive_exists(unsigned drive) {
  if (drive >= DRIVE_LETTERS) return false;
  // A folder's drive is there: the folder was looked at when it was named.
  if (drive_is_folder(drive)) return true;
  const UINT type = GetDriveTypeW(drive_root(drive).c_str());
  return type != DRIVE_NO_ROOT_DIR && type != DRIVE_UNKNOWN;
}

uint16_t get_default_drive() { return (uint16_t)default_drive(); }

uint16_t select_default_drive(uint8_t drive) {
  if (drive_exists(drive)) default_drive() = drive;
  return DRIVE_LETTERS;
}
