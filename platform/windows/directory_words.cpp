// A word of the command line names a folder when it holds a separator
// ("\" or "/") or is "." or "..": "C:\", "M:\GAMES", "GAMES\OLD",
// "\\server\share\dir". Anything else names a drive by its first letter, so
// that "C", "c:" and "C:" stay drives. The folder is walked as a drive that
// stands for it: its own drive's letter, or for a UNC path, which has none,
// a letter that no drive uses.

#include "../../platform/drive.h"

#include <string.h>
#include "windows_api.h"

#include <string>

#include "../../platform/errors.h"
#include "../../platform/output.h"
#include "../hosted/directory_drive.h"
#include "drive_letters.h"
#include "folder_drive.h"
#include "host_errors.h"
#include "platform_config.h"  // PLATFORM_MESSAGE_PREFIX
#include "text_conversion.h"

namespace {

bool names_folder(const char* word) {
  return strchr(word, '\\') != nullptr || strchr(word, '/') != nullptr || strcmp(word, ".") == 0 ||
         strcmp(word, "..") == 0;
}

// `word` as a full path, without the separators that end it but for a
// root's ("C:\"); empty when Windows cannot make one (the error code set).
std::wstring full_path_of(const char* word) {
  const std::wstring wide = utf16_from_utf8(word, strlen(word));
  std::wstring full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
  const DWORD length = full.empty() ? 0 : GetFullPathNameW(wide.c_str(), (DWORD)full.size(), &full[0], nullptr);
  if (length == 0 || length >= full.size()) return std::wstring();
  full.resize(length);
  while (full.size() > 1 && full.back() == L'\\' && full[full.size() - 2] != L':' && full[full.size() - 2] != L'\\') {
    full.pop_back();
  }
  return full;
}

// 0 when the folder can be opened for listing as the walk opens it, else
// the Windows error code.
DWORD walkability_of(const std::wstring& folder) {
  const std::wstring path = long_path(folder);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return ERROR_DIRECTORY;
  const HANDLE handle = CreateFileW(path.c_str(), FILE_LIST_DIRECTORY,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return GetLastError();
  CloseHandle(handle);
  return 0;
}

// The 0-based drive of a path that begins with one ("M:\", "\\?\M:\"),
// else DRIVE_LETTERS.
unsigned own_drive_of(const std::wstring& folder) {
  const size_t at = folder.compare(0, 4, L"\\\\?\\") == 0 ? 4 : 0;
  if (folder.size() < at + 2 || folder[at + 1] != L':') return DRIVE_LETTERS;
  const unsigned drive = (unsigned)((folder[at] & ~0x20) - L'A');
  return drive < DRIVE_LETTERS ? drive : DRIVE_LETTERS;
}

// The last letter that no drive uses, else DRIVE_LETTERS.
unsigned unused_drive() {
  const DWORD used = GetLogicalDrives();
  for (unsigned drive = DRIVE_LETTERS; drive-- > 0;) {
    if ((used & (1u << drive)) == 0 && !drive_exists(drive)) return drive;
  }
  return DRIVE_LETTERS;
}

int16_t refuse(const std::string& shown, const char* why) {
  print_stderr(PLATFORM_MESSAGE_PREFIX);
  print_stderr_shown(shown.c_str());
  print_stderr(": %s\n", why);
  return WORD_NAMES_NO_WALKABLE_DIRECTORY;
}

}  // namespace

int16_t directory_drive_of(const char* word, uint8_t* letter) {
  if (!names_folder(word)) return WORD_NAMES_DRIVE;
  const std::wstring folder = full_path_of(word);
  if (folder.empty()) return refuse(word, error_message_text(host_error_number(GetLastError())));
  const std::string shown = utf8_from_utf16(folder.data(), folder.size());
  const DWORD code = walkability_of(folder);
  if (code != 0) return refuse(shown, error_message_text(host_error_number(code)));
  unsigned drive = own_drive_of(folder);
  if (drive == DRIVE_LETTERS) drive = unused_drive();
  if (drive == DRIVE_LETTERS) return refuse(shown, "no drive letter is free to stand for this folder");
  set_folder_drive(drive, folder);
  *letter = (uint8_t)('A' + drive);
  set_directory_drive(*letter, shown);
  return WORD_NAMES_DIRECTORY;
}
