// MORVELIN.EXE's space the files take now, under wine, which tells each
// file's allocation as the host's st_blocks times 512: held against a
// reckoning of the test's own from stat of every name in the tree. wine
// lists a hard-linked file under each of its names, and a link to a file
// as that file, and the Windows program counts what it lists.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../../support/run_process.h"
#include "../../support/temporary_tree.h"
#include "../../support/text_lines.h"
#include "wine_machine.h"

namespace {

const char SPACE_NOW[] = "Space the files take now";

uint64_t reckoned_bytes;

int reckon_name(const char* path, const struct stat* status, int type, struct FTW*) {
  struct stat followed;
  if (type == FTW_F) reckoned_bytes += (uint64_t)status->st_blocks * 512;
  if (type == FTW_SL && stat(path, &followed) == 0 && !S_ISDIR(followed.st_mode)) {
    reckoned_bytes += (uint64_t)followed.st_blocks * 512;
  }
  return 0;
}

TEST(WineAllocatedSpace, IsEachNamesBlocksOnTheHost) {
  TemporaryTree tree;
  tree.directory("sub").file("sparse", 5ull << 30).file("sparse-with-data", 5ull << 30).file("empty", 0);
  tree.written("sparse-with-data", 1 << 30, 4096);
  tree.written("small", 0, 3);
  tree.written("data", 0, 10000);
  tree.written("sub/more", 0, 70000);
  tree.hard_link("sub/data-again", "data").symbolic_link("link-to-data", "data").symbolic_link("link-to-sub", "sub");
  reckoned_bytes = 0;
  ASSERT_EQ(nftw(tree.root().c_str(), reckon_name, 16, FTW_PHYS | FTW_MOUNT), 0);
  ASSERT_LT(reckoned_bytes, 1u << 20);  // the holes take nothing

  const WineMachine machine({{'M', tree.root()}});
  ASSERT_READY(machine);
  const ProcessResult windows = machine.run({"M:", "/D"});
  EXPECT_EQ(windows.status, 0) << windows.standard_error;
  EXPECT_EQ(line_starting(windows.standard_output, SPACE_NOW),
            "Space the files take now  : " + group_thousands(reckoned_bytes) + " bytes\r");
}

}  // namespace
