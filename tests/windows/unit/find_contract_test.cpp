// The find contract's cases on Windows: each case's tree in a folder made
// for it, never a drive's root; a drive's root is C:'s. Windows has hidden
// and system entries and sizes past 4 GiB, and no volume label in a listing.

#include <string>

#include "tests/support/find_contract_cases.h"
#include "windows_test_support.h"

namespace {

std::wstring windows_path(const std::string& relative) {
  std::wstring path = wide_text(relative);
  for (wchar_t& character : path) character = character == L'/' ? L'\\' : character;
  return path;
}

class WindowsFindContract : public FindContractPlatform {
 public:
  void make(const std::vector<ContractEntry>& entries) override {
    const DWORD hidden = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    for (const ContractEntry& entry : entries) {
      const std::wstring path = windows_path(entry.path);
      switch (entry.kind) {
        case ContractEntry::DIRECTORY: folder_.folder(path); break;
        case ContractEntry::HIDDEN_DIRECTORY: folder_.folder(path).attributes(path, hidden); break;
        case ContractEntry::FILE: folder_.file(path, entry.size); break;
        case ContractEntry::HIDDEN_FILE: folder_.file(path, entry.size).attributes(path, hidden); break;
        case ContractEntry::VOLUME_LABEL: FAIL() << "Windows lists no volume label"; break;
      }
    }
  }
  std::string pattern(const std::string& relative) const override { return folder_.pattern(windows_path(relative)); }
  std::string root_pattern() const override { return "C:\\*.*"; }

 private:
  TemporaryFolder folder_;
};

}  // namespace

std::unique_ptr<FindContractPlatform> make_find_contract_platform() { return std::make_unique<WindowsFindContract>(); }

unsigned find_contract_platform_has() { return CONTRACT_NEEDS_SIZES_PAST_4_GIB | CONTRACT_NEEDS_HIDDEN_ENTRIES; }
