// What the Windows platform's tests share: a folder made for one test, the
// standard streams sent to a file of it, a directory read through the
// platform's own search. A step that fails throws, which fails the test with
// its reason.
#ifndef MORVELIN_TESTS_WINDOWS_UNIT_WINDOWS_TEST_SUPPORT_H
#define MORVELIN_TESTS_WINDOWS_UNIT_WINDOWS_TEST_SUPPORT_H

#include <stdint.h>

#include <string>
#include <vector>

#include "platform/find.h"
#include "platform/windows/windows_api.h"

// The system's own conversions, strict: the tests' texts are well formed.
std::wstring wide_text(const std::string& utf8);
std::string utf8_text(const std::wstring& wide);

// Whether the tests run under wine, where some answers are wine's own.
bool under_wine();

// Under wine, the Windows name of the locale that LC_ALL gives the program
// ("de_DE.UTF-8" is de-DE, C.UTF-8 en-US); empty without LC_ALL or wine.
// ctest sets LC_ALL for each run, and a test holds the system to it, so
// that a locale that did not take fails instead of testing en-US again.
std::string locale_set_by_environment();

// The name of the user's locale, as the system gives it.
std::string user_locale();

// A drive letter (0 is A:) that names no drive, or -1 when every one does.
int unmapped_drive();

// A folder under the user's temporary folder, removed with all it holds
// (never through a link) when the test ends. Relative paths use '\\'.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  // "C:\...\morvelin-..." and paths inside it, without the \\?\ prefix.
  const std::wstring& path() const { return root_; }
  std::wstring path(const std::wstring& relative) const { return root_ + L"\\" + relative; }
  // The platform's search pattern of a folder inside it ("" for itself).
  std::string pattern(const std::wstring& relative = L"") const;

  TemporaryFolder& folder(const std::wstring& relative);
  // `size` bytes, all but the first few a hole where the filesystem has holes.
  TemporaryFolder& file(const std::wstring& relative, uint64_t size);
  TemporaryFolder& attributes(const std::wstring& relative, DWORD attributes);
  // A symbolic link to the folder `target` beside it: by the Windows API, or
  // under wine (which accepts the call and makes nothing) by the host's ln.
  // False when neither can make one.
  bool folder_link(const std::wstring& relative, const std::wstring& target);

  // What the destructor does, for a process that ends by _exit (a death
  // test's child, which runs the test up to its statement).
  void remove();

 private:
  template <typename Done>
  static bool run_on_host(const char* program, const std::wstring& arguments, const std::wstring& path, Done done);

  std::wstring root_;
  std::vector<std::wstring> host_links_;  // made by the host's ln, removed by its rm
};

// Standard output and standard error sent to one file of `folder` while
// this lives; the platform's output buffers are flushed into it before it
// is read.
class RedirectedStandardStreams {
 public:
  explicit RedirectedStandardStreams(const TemporaryFolder& folder, const wchar_t* name = L"output.txt");
  ~RedirectedStandardStreams();
  RedirectedStandardStreams(const RedirectedStandardStreams&) = delete;
  RedirectedStandardStreams& operator=(const RedirectedStandardStreams&) = delete;

  // The file's bytes as they stand, without flushing anything.
  std::string contents() const;

 private:
  std::wstring path_;
  HANDLE file_;
  HANDLE saved_output_;
  HANDLE saved_error_;
};

// The platform's search and what it delivered, in order.
struct Listed {
  std::string name;
  uint8_t attribute;
  uint64_t size;
  uint32_t host_attributes;
  FindRecord record;  // as find_first or find_next left it, to enter from
};

struct Listing {
  int16_t first_status;
  std::vector<Listed> entries;
  int16_t end_error;  // the error number when the search ended
  const Listed* entry(const std::string& name) const;
  std::vector<std::string> names() const;
};

const uint8_t EVERY_ENTRY =
    ATTRIBUTE_READ_ONLY | ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM | ATTRIBUTE_DIRECTORY | ATTRIBUTE_ARCHIVE;

Listing list_directory(const std::string& pattern, uint8_t attribute_mask = EVERY_ENTRY,
                       const FindRecord* entered_from = nullptr);

#endif
