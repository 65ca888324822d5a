// The find contract's cases on the Linux host: a tree made for each case,
// whose root is drive C:, with each case's tree in C:/CASE. A Linux
// directory has no hidden or system entries and no volume label.

#include <stdlib.h>

#include <string>

#include "platform/linux/host_drives.h"
#include "../support/temporary_tree.h"
#include "tests/support/find_contract_cases.h"

namespace {

class LinuxFindContract : public FindContractPlatform {
 public:
  ~LinuxFindContract() override { unsetenv("MORVELIN_DRIVES"); }
  void make(const std::vector<ContractEntry>& entries) override {
    tree_.directory("CASE");
    for (const ContractEntry& entry : entries) {
      const std::string path = std::string("CASE/") + entry.path;
      if (entry.kind == ContractEntry::DIRECTORY) {
        tree_.directory(path);
      } else {
        tree_.file(path, entry.size);
      }
    }
    ASSERT_EQ(setenv("MORVELIN_DRIVES", ("C=" + tree_.root()).c_str(), 1), 0);
    std::string error;
    ASSERT_TRUE(load_host_drives(&error)) << error;
  }
  std::string pattern(const std::string& relative) const override {
    return "C:/CASE" + (relative.empty() ? "" : "/" + relative) + "/*.*";
  }
  std::string root_pattern() const override { return "C:/*.*"; }

 private:
  TemporaryTree tree_;
};

}  // namespace

std::unique_ptr<FindContractPlatform> make_find_contract_platform() { return std::make_unique<LinuxFindContract>(); }

unsigned find_contract_platform_has() { return CONTRACT_NEEDS_SIZES_PAST_4_GIB; }
