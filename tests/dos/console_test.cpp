// The progress line of MORVELIN.COM at the console under DOSBox, against
// the simulated machine, where it meets the screen's right edge: names that
// end before the row's last cell, in it, and past it, and a line that wraps
// so often that it scrolls the screen. The final screens are compared byte
// for byte: what is left of the progress line shows where its last names
// went, and the report, which DOS writes at the BIOS cursor, where the
// console left the cursor.

#include <gtest/gtest.h>

#include <stdio.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "../support/sim_process.h"
#include "../support/temporary_tree.h"
#include "dosbox_run.h"

namespace fs = std::filesystem;

namespace {


// Seven levels of eight-letter names, and below them directories of eight
// letters side by side: their paths are 75 characters long, so their file
// names start in column 75 (counted from 0), five cells before the edge.
const char DEEP[] = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG/";

struct EdgeCase {
  const char* name;
  int directories;  // side by side at the deepest level
  std::vector<std::string> files;  // in each of them, in the order both list them
};

void PrintTo(const EdgeCase& edge, std::ostream* stream) { *stream << edge.name; }

class ProgressLineAtTheEdge : public testing::TestWithParam<EdgeCase> {};

TEST_P(ProgressLineAtTheEdge, LeavesTheScreenAsTheSimulatedMachine) {
  const EdgeCase& edge = GetParam();
  TemporaryTree tree;
  std::string path;
  for (const char* at = DEEP; *at != '\0'; ++at) {
    path += *at;
    if (*at == '/') tree.directory(path);
  }
  for (int directory = 0; directory < edge.directories; ++directory) {
    char name[16];
    snprintf(name, sizeof name, "H%07d", directory);
    const std::string named = path + name;
    tree.directory(named);
    for (const std::string& file : edge.files) tree.file(named + "/" + file, 100 + file.size());
  }
  // The screen cleared and the run in one batch line: the record of a
  // command's status is written through a redirection, after which DOSBox's
  // shell gives the console a new entry in the handle table, and a run
  // would take its standard output for redirected and draw no progress line.
  const DosboxResult dos =
      run_dosbox({tree.root(), TEN_THOUSAND_FREE.for_dosbox(), {"CLS\r\nT:\\MORVELIN.COM", "T:\\SCRDUMP.COM T:\\SCREEN.BIN"}, {}});
  ASSERT_TRUE(dos.ran);
  // DOSBox lists a directory's subdirectories before its files: the trees
  // here have files only in directories without subdirectories, so both
  // list the same order.
  const SimRun sim = run_morvelin_sim(sim_machine_for(tree.root(), TEN_THOUSAND_FREE));
  EXPECT_EQ(dos.statuses[0], 0);
  EXPECT_EQ(dos.screen, sim.screen);
  forget(dos);
}

INSTANTIATE_TEST_SUITE_P(
    Dosbox, ProgressLineAtTheEdge,
    // A name that wraps first, so that the cursor has been on the row below.
    testing::Values(EdgeCase{"NameEndsBeforeTheLastCell", 1, {"ABCDEFGH.TXT", "BCDE"}},
                    EdgeCase{"NameEndsInTheLastCell", 1, {"ABCDEFGH.TXT", "BCDEF"}},
                    EdgeCase{"NameCrossesTheEdge", 1, {"ABCD", "BCDEFGH.TXT"}},
                    // Each directory's path goes on the row where the last
                    // name left the cursor: one lower each time.
                    EdgeCase{"WrapsDownTheScreenAndScrollsIt", 30, {"ABCDEFGH.TXT"}}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

}  // namespace
