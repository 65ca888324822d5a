/*
 * Gives the tests real files, folders and links to work on, a capture of what the program writes,
 * and the result of a directory walk as a list. Paths are kept as plain UTF-16, and the prefix for
 * long names is added where a call needs it. Setup that fails throws with the Windows error code,
 * while links and questions about the host answer through their return value. A stream capture
 * keeps its file open inside a temporary folder, so it must be destroyed before that folder is
 * removed.
 */
#include "windows_test_support.h"

#include <stdlib.h>
#include <string.h>

#include <stdexcept>

#include "platform/errors.h"

namespace {

// Reads the thread's last error while building the message, so call it straight after the call
// that failed. It returns the exception, and the caller throws it.
std::runtime_error failure(const std::string& what, const std::wstring& path) {
  return std::runtime_error(what + " " + utf8_text(path) + ": Windows error " + std::to_string(GetLastError()));
}

// Every call takes the \\?\ form, so that names with a trailing dot or blank
// are made as they are written.
std::wstring long_form(const std::wstring& path) { return L"\\\\?\\" + path; }

// Takes the path without the prefix, as long_form is applied at each use and the recursion would
// otherwise add it twice. Results are not checked: what cannot be deleted stays behind, and then
// so do the folders above it.
void remove_tree(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(long_form(path + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring entry = long_form(path + L"\\" + name);
      // A read-only file or folder would refuse deletion, so its attributes are cleared first. The
      // test below uses the attributes found by the search, which this call does not change.
      SetFileAttributesW(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
      const DWORD attributes = found.dwFileAttributes;
      // Descending into a link would delete the contents of the folder it points to, so reparse
      // points go to the branch that removes the entry itself.
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        remove_tree(path + L"\\" + name);
      } else if (!DeleteFileW(entry.c_str())) {
        RemoveDirectoryW(entry.c_str());  // a link to a folder, as Windows keeps one
      }
    } while (FindNextFileW(search, &found));
    // An open search holds the folder, so it must be closed before the folder can go.
    FindClose(search);
  }
  RemoveDirectoryW(long_form(path).c_str());
}

}  // namespace

std::wstring wide_text(const std::string& utf8) {
  // The conversion call fails for a length of zero, so empty text must not reach the check that
  // throws.
  if (utf8.empty()) return std::wstring();
  // The first call counts the units and the second fills them: the two bytes C3 A9 give one unit.
  // Malformed input is refused here, not replaced.
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), (int)utf8.size(), nullptr, 0);
  if (units <= 0) throw std::runtime_error("malformed UTF-8 in a test's text");
  std::wstring wide((size_t)units, L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), (int)utf8.size(), &wide[0], units);
  return wide;
}

// Unlike wide_text this does not throw: a lone surrogate becomes U+FFFD, and a failed conversion
// gives an empty string. That lets failure() use it for any path.
std::string utf8_text(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
  std::string utf8(bytes > 0 ? (size_t)bytes : 0, '\0');
  if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), &utf8[0], bytes, nullptr, nullptr);
  return utf8;
}

// Wine's ntdll exports this function and Windows' own does not.
bool under_wine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Turns a POSIX locale into the Windows form: "de_DE.UTF-8" is cut at the dot to "de_DE" and
// becomes "de-DE". Empty means that nothing is known to be set, which is also the answer outside
// wine.
std::string locale_set_by_environment() {
  const char* variable = getenv("LC_ALL");
  if (!under_wine() || variable == nullptr || variable[0] == '\0') return std::string();
  std::string name(variable, strcspn(variable, ".@"));
  if (name == "C" || name == "POSIX") return "en-US";
  for (char& character : name) {
    if (character == '_') character = '-';
  }
  return name;
}

std::string user_locale() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH];
  return GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0 ? utf8_text(name) : std::string();
}

int unmapped_drive() {
  const DWORD drives = GetLogicalDrives();
  // Goes from Z down to D, so A, B and C are never the answer. A letter counts as free when both
  // the drive mask and the drive type say so.
  for (int drive = 25; drive >= 3; --drive) {
    const wchar_t root[] = {(wchar_t)(L'A' + drive), L':', L'\\', L'\0'};
    if (!(drives & (1u << drive)) && GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR) return drive;
  }
  return -1;
}

TemporaryFolder::TemporaryFolder() {
  wchar_t temporary[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
  // When the buffer is too small the call returns the size it needs, so a length above MAX_PATH
  // means that nothing usable was written.
  if (length == 0 || length > MAX_PATH) throw failure("no temporary folder", L"");
  static unsigned made = 0;
  for (;;) {
    root_ = std::wstring(temporary, length) + L"morvelin-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++made);
    if (CreateDirectoryW(long_form(root_).c_str(), nullptr)) return;
    // The process number keeps concurrent test programs apart and the counter keeps folders of one
    // process apart. A folder left by an earlier process with the same number only moves the
    // counter on, from "-1" to "-2".
    if (GetLastError() != ERROR_ALREADY_EXISTS) throw failure("cannot make", root_);
  }
}

TemporaryFolder::~TemporaryFolder() { remove(); }

std::string TemporaryFolder::pattern(const std::wstring& relative) const {
  return utf8_text(relative.empty() ? root_ : path(relative)) + "\\*.*";
}

TemporaryFolder& TemporaryFolder::folder(const std::wstring& relative) {
  if (!CreateDirectoryW(long_form(path(relative)).c_str(), nullptr)) throw failure("cannot make", path(relative));
  return *this;
}

TemporaryFolder& TemporaryFolder::file(const std::wstring& relative, uint64_t size) {
  // CREATE_NEW makes a name used twice in one test an error instead of quietly emptying the first
  // file.
  const HANDLE file = CreateFileW(long_form(path(relative)).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw failure("cannot make", path(relative));
  // Marked sparse where the system has that (NTFS); a host file under wine
  // is sparse once it is extended.
  DWORD returned = 0;
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  LARGE_INTEGER end;
  end.QuadPart = (LONGLONG)size;
  // Moving the end sets the size without writing any data, which keeps very large test files cheap
  // where they are sparse.
  const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  if (!sized) throw failure("cannot size", path(relative));
  return *this;
}

TemporaryFolder& TemporaryFolder::attributes(const std::wstring& relative, DWORD attributes) {
  const std::wstring entry = long_form(path(relative));
  if (!SetFileAttributesW(entry.c_str(), attributes)) throw failure("cannot set the attributes of", path(relative));
  // Wine keeps hidden and system in an extended attribute, which a host
  // filesystem may refuse quietly.
  const DWORD kept = GetFileAttributesW(entry.c_str());
  // Extra bits are accepted, missing ones are not: asking for hidden and system (6) and reading
  // back hidden alone (2) throws.
  if (kept == INVALID_FILE_ATTRIBUTES || (kept & attributes) != attributes) {
    throw failure("the attributes did not stay on", path(relative));
  }
  return *this;
}

bool TemporaryFolder::folder_link(const std::wstring& relative, const std::wstring& target) {
  const std::wstring link = path(relative);
  const auto is_folder_link = [&link] {
    const DWORD attributes = GetFileAttributesW(long_form(link).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  };
  const DWORD ALLOW_UNPRIVILEGED_CREATE = 0x2;  // developer mode; older headers lack the name
  // Success of the call is not enough: the entry must also read back as a folder with a reparse
  // point, or the host's ln is tried.
  if (CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY | ALLOW_UNPRIVILEGED_CREATE) &&
      is_folder_link()) {
    return true;
  }
  // A relative target: the link holds the name of its neighbour alone.
  if (!run_on_host("/bin/ln", L"-s \"" + target + L"\"", link, is_folder_link)) return false;
  // Links made by ln are remembered because remove() has to delete them through the host too.
  host_links_.push_back(link);
  return true;
}

// wine starts a host program and does not wait for it: the work is done
// when `done` says so.
template <typename Done>
bool TemporaryFolder::run_on_host(const char* program, const std::wstring& arguments, const std::wstring& path,
                                  Done done) {
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  const auto unix_file_name = (char*(CDECL*)(const wchar_t*))(void*)GetProcAddress(kernel32, "wine_get_unix_file_name");
  const auto dos_file_name = (wchar_t*(CDECL*)(const char*))(void*)GetProcAddress(kernel32, "wine_get_dos_file_name");
  // Windows' kernel32 has neither export, so there the function returns false before starting
  // anything.
  if (unix_file_name == nullptr || dos_file_name == nullptr) return false;
  char* unix_path = unix_file_name(path.c_str());
  if (unix_path == nullptr) return false;
  const char* name = strrchr(program, '/');
  std::wstring command =
      wide_text(name != nullptr ? name + 1 : program) + L" " + arguments + L" \"" + wide_text(unix_path) + L"\"";
  // Wine allocates both converted names on the process heap and leaves freeing them to the caller.
  HeapFree(GetProcessHeap(), 0, unix_path);
  wchar_t* dos_program = dos_file_name(program);
  if (dos_program == nullptr) return false;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const bool started =
      CreateProcessW(dos_program, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
  HeapFree(GetProcessHeap(), 0, dos_program);
  if (!started) return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Polls every 10 ms, up to 1000 times, so a program that never does its work costs about ten
  // seconds and gives false.
  for (int waited = 0; waited < 10000; waited += 10) {
    if (done()) return true;
    Sleep(10);
  }
  return false;
}

void TemporaryFolder::remove() {
  // An empty root marks a folder already removed, so the destructor does nothing after an explicit
  // remove().
  if (root_.empty()) return;
  // wine's RemoveDirectoryW on a host link to a folder removes the folder
  // it points to and leaves the link: the host removes its own links.
  for (const std::wstring& link : host_links_) {
    run_on_host("/bin/rm", L"-f", link,
                [&link] { return GetFileAttributesW(long_form(link).c_str()) == INVALID_FILE_ATTRIBUTES; });
  }
  host_links_.clear();
  remove_tree(root_);
  root_.clear();
}

RedirectedStandardStreams::RedirectedStandardStreams(const TemporaryFolder& folder, const wchar_t* name)
    : path_(folder.path(name)),
      saved_output_(GetStdHandle(STD_OUTPUT_HANDLE)),
      saved_error_(GetStdHandle(STD_ERROR_HANDLE)) {
  // Sharing for reading lets contents() open the file while it is still being written. Both
  // streams get this one handle and so one file position, which keeps their text in the order of
  // the writes.
  file_ = CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) throw failure("cannot make", path_);
  SetStdHandle(STD_OUTPUT_HANDLE, file_);
  SetStdHandle(STD_ERROR_HANDLE, file_);
}

RedirectedStandardStreams::~RedirectedStandardStreams() {
  // The saved handles go back before the file is closed, so the standard streams never name a
  // closed handle.
  SetStdHandle(STD_OUTPUT_HANDLE, saved_output_);
  SetStdHandle(STD_ERROR_HANDLE, saved_error_);
  CloseHandle(file_);
}

std::string RedirectedStandardStreams::contents() const {
  // The writer's handle is still open, so this open must share writing or it would be refused.
  // Text still held in the program's output buffer is not in the file yet.
  const HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw failure("cannot open", path_);
  std::string bytes;
  char block[4096];
  DWORD got = 0;
  while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) bytes.append(block, got);
  CloseHandle(file);
  return bytes;
}

// Compares names exactly, case included, and gives null when there is none. The pointer is into
// entries, so it lasts only while the listing does and entries is unchanged.
const Listed* Listing::entry(const std::string& name) const {
  for (const Listed& listed : entries) {
    if (listed.name == name) return &listed;
  }
  return nullptr;
}

std::vector<std::string> Listing::names() const {
  std::vector<std::string> all;
  for (const Listed& listed : entries) all.push_back(listed.name);
  return all;
}

Listing list_directory(const std::string& pattern, uint8_t attribute_mask, const FindRecord* entered_from) {
  Listing listing{};
  FindRecord record{};
  // Cleared so that end_error cannot show an error left from before this walk.
  set_error_number(ERROR_NONE);
  listing.first_status = find_first(pattern.c_str(), attribute_mask, entered_from, &record);
  if (listing.first_status == 0) {
    do {
      // The record is copied for each entry, because find_next continues from the same record and
      // overwrites it.
      listing.entries.push_back(Listed{record.name, record.attribute, record.size, record.host_attributes, record});
    } while (find_next(&record) == 0);
  }
  // Read after the last find call, so a walk that broke off can be told from its list of entries
  // alone. When find_first fails, entries is empty and this is the error of that call.
  listing.end_error = error_number();
  return listing;
}
