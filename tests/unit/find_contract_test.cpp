// The find contract's cases on the simulated machine: a machine description
// of a drive C: whose directory C:\CASE holds each case's tree.

#include <string>

#include "../support/sim_fixture.h"
#include "tests/support/find_contract_cases.h"

namespace {

std::string dos_path(const std::string& relative) {
  std::string path = "C:\\CASE";
  if (!relative.empty()) path += "\\" + relative;
  for (char& character : path) character = character == '/' ? '\\' : character;
  return path;
}

class SimFindContract : public FindContractPlatform {
 public:
  void make(const std::vector<ContractEntry>& entries) override {
    std::string description = "drive C none\ndir C:\\CASE\n";
    for (const ContractEntry& entry : entries) {
      const std::string path = dos_path(entry.path);
      switch (entry.kind) {
        case ContractEntry::DIRECTORY: description += "dir " + path + "\n"; break;
        case ContractEntry::HIDDEN_DIRECTORY: description += "dir " + path + " 16\n"; break;
        case ContractEntry::FILE: description += "file " + path + " " + std::to_string(entry.size) + "\n"; break;
        case ContractEntry::HIDDEN_FILE: description += "file " + path + " " + std::to_string(entry.size) + " 06\n"; break;
        case ContractEntry::VOLUME_LABEL: description += "file " + path + " 0 08\n"; break;
      }
    }
    load_machine(description);
  }
  std::string pattern(const std::string& relative) const override { return dos_path(relative) + "\\*.*"; }
  std::string root_pattern() const override { return "C:\\*.*"; }
};

}  // namespace

std::unique_ptr<FindContractPlatform> make_find_contract_platform() { return std::make_unique<SimFindContract>(); }

unsigned find_contract_platform_has() { return CONTRACT_NEEDS_HIDDEN_ENTRIES | CONTRACT_NEEDS_VOLUME_LABELS; }
