// MORVELIN.COM given less memory than its 64K segment, under DOSBox: DOS
// gives a .COM whatever it has left, and DOSBox points its stack at FFFEh
// all the same. MORVELIN.EXE asks DOS for no more than its image and the
// largest block, so DOS gives it the same, and it does the same.
//
// HOLE.COM runs the program in a block of the size it is told, with the
// memory above the block held and filled with a pattern, and ends with the
// program's status only when the pattern is whole after it (255 otherwise).
// LOADFIX -612, as after a few resident programs, leaves about 19K, and the
// segment then reaches past conventional memory into the video memory,
// where nothing can be checked; it ends with status 0 whatever the
// program's.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "../support/temporary_tree.h"
#include "dos_programs.h"
#include "dosbox_run.h"

namespace {


struct TooLittle {
  const char* name;
  const char* runner;  // runs the program, whose standard output goes to T:\OUT.TXT
  int status;
  const char* standard_output;
};

void PrintTo(const TooLittle& memory, std::ostream* stream) { *stream << memory.name; }

class TooLittleMemory : public testing::TestWithParam<std::tuple<TooLittle, DosProgram>> {};

TEST_P(TooLittleMemory, IsAnErrorAndNothingIsWrittenOutsideTheBlock) {
  const TooLittle& memory = std::get<0>(GetParam());
  const DosProgram& program = std::get<1>(GetParam());
  TemporaryTree tree;
  tree.file("A.DAT", 100);
  const DosboxResult dos = run_dosbox(
      {tree.root(), TEN_THOUSAND_FREE.for_dosbox(), {"CLS", std::string(memory.runner) + " " + program.on_t() + " > T:\\OUT.TXT", "T:\\SCRDUMP.COM T:\\SCREEN.BIN"}, {}});
  ASSERT_TRUE(dos.ran);
  ASSERT_EQ(dos.statuses.size(), 3u);
  EXPECT_EQ(dos.statuses[1], memory.status);
  EXPECT_EQ(read_tool_file(dos, "OUT.TXT"), memory.standard_output);
  // Standard error, before the banner: the message alone.
  ASSERT_GE(dos.screen.size(), 2u);
  EXPECT_EQ(dos.screen[0], "MORVELIN: Not enough memory");
  EXPECT_EQ(dos.screen[1], "");
  forget(dos);
}

// DOSBox loads a .COM only in a block of its size and about 528 bytes more:
// 1569 paragraphs (621h) for a .COM of 24K, the most MORVELIN.COM may be,
// hold its image and little else; so does what LOADFIX leaves of 640K.
// MORVELIN.EXE asks for its image's pages and the PSP alone, which those
// blocks hold as well: had it asked DOS for all of 64K, DOS would refuse to
// run it there, with no word from the program and no status of its own.
INSTANTIATE_TEST_SUITE_P(Dosbox, TooLittleMemory,
                         testing::Combine(testing::Values(TooLittle{"ImageAndLittleElse", "T:\\HOLE.COM 0621", 1, ""},
                                                          TooLittle{"OneParagraphShort", "T:\\HOLE.COM 0FFF", 1, ""},
                                                          TooLittle{"Loadfix604", "LOADFIX -604", 0,
                                                                    "604 kb allocated.\r\n604 kb freed.\r\n"}),
                                          testing::ValuesIn(dos_programs())),
                         [](const testing::TestParamInfo<std::tuple<TooLittle, DosProgram>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).kind();
                         });

// Exactly its segment: the whole report, as with all of memory, and nothing
// written past the segment's end.
class LowMemory : public testing::TestWithParam<DosProgram> {};

TEST_P(LowMemory, ItsOwnSegmentIsEnough) {
  const DosProgram& program = GetParam();
  TemporaryTree tree;
  tree.directory("DOS").file("COMMAND.COM", 100).file("DOS/ANSI.SYS", 300).file("AUTOEXEC.BAT", 1500);
  const DosboxResult dos = run_dosbox(
      {tree.root(), TEN_THOUSAND_FREE.for_dosbox(), {program.on_t() + " > T:\\ALL.TXT", "T:\\HOLE.COM 1000 " + program.on_t() + " > T:\\EXACT.TXT"}, {}});
  ASSERT_TRUE(dos.ran);
  EXPECT_EQ(dos.statuses, (std::vector<int>{0, 0}));
  const std::string report = read_tool_file(dos, "ALL.TXT");
  EXPECT_NE(report.find("Disk space used      :         1,900 bytes"), std::string::npos) << report;
  EXPECT_EQ(read_tool_file(dos, "EXACT.TXT"), report);
  forget(dos);
}

INSTANTIATE_TEST_SUITE_P(Dosbox, LowMemory, testing::ValuesIn(dos_programs()),
                         [](const testing::TestParamInfo<DosProgram>& info) { return info.param.kind(); });

}  // namespace
