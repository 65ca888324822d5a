// MORVELIN.COM under DOSBox, against the simulated machine on the same tree;
// and MORVELIN.EXE, which must run under DOS as MORVELIN.COM does.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/report_text.h"
#include "../support/sim_process.h"
#include "../support/temporary_tree.h"
#include "../support/text_lines.h"
#include "dos_programs.h"
#include "dosbox_run.h"

namespace fs = std::filesystem;

namespace {

class Dosbox : public testing::TestWithParam<DosProgram> {};

void build_five_files(TemporaryTree& tree) {
  tree.directory("DOS")
      .file("COMMAND.COM", 100)
      .file("IO.SYS", 200)
      .file("DOS/ANSI.SYS", 300)
      .file("CONFIG.SYS", 400)
      .file("AUTOEXEC.BAT", 1500);
}

void build_nested(TemporaryTree& tree) {
  tree.directory("GAMES").directory("GAMES/DOOM").directory("GAMES/DOOM/SAVES").directory("UTIL").directory("EMPTY");
  const unsigned sizes[] = {0, 1, 511, 512, 513, 4096, 65535, 65536, 1000000, 7340032};
  int i = 0;
  for (const char* directory : {"", "GAMES/", "GAMES/DOOM/", "GAMES/DOOM/SAVES/", "UTIL/"}) {
    for (int k = 0; k < 4; ++k, ++i) {
      tree.file(std::string(directory) + "FILE" + std::to_string(i) + ".DAT", sizes[(i * 7) % 10] + (unsigned)i);
    }
  }
}

// `status` is 2 for a tree with directories DOS cannot list. Standard
// error, on the screen from its top, is the simulated machine's too. The
// detailed report (/D) follows, byte for byte as well.
void expect_same_report(const DosProgram& program, void (*build)(TemporaryTree&), const FreeSpace& space, int status = 0) {
  TemporaryTree tree;
  build(tree);
  const DosboxResult dos = run_dosbox(
      {tree.root(),
       space.for_dosbox(),
       {program.on_t() + " /D > T:\\DETAIL.TXT", "CLS", program.on_t() + " > T:\\OUT.TXT",
        "T:\\SCRDUMP.COM T:\\SCREEN.BIN"},
       {}});
  ASSERT_TRUE(dos.ran);
  const std::string machine = sim_machine_for(tree.root(), space, "redirected 1\n");
  const SimRun sim = run_morvelin_sim(machine);
  const SimRun detailed = run_morvelin_sim(machine, {"/D"});
  EXPECT_EQ(sim.status, status);
  EXPECT_EQ(detailed.status, status);
  ASSERT_EQ(dos.statuses.size(), 4u);
  EXPECT_EQ(dos.statuses[0], status);
  EXPECT_EQ(dos.statuses[2], status);
  EXPECT_EQ(read_tool_file(dos, "OUT.TXT"), with_dos_line_ends(sim.standard_output));
  EXPECT_EQ(read_tool_file(dos, "DETAIL.TXT"), with_dos_line_ends(detailed.standard_output));
  EXPECT_NE(detailed.standard_output.find("\nExact slack"), std::string::npos);
  // The screen's rows, where a line longer than 80 columns goes on.
  std::vector<std::string> told;
  for (const std::string& line : lines_of(sim.standard_error)) {
    for (size_t at = 0; at == 0 || at < line.size(); at += 80) told.push_back(line.substr(at, 80));
  }
  ASSERT_GE(dos.screen.size(), told.size());
  EXPECT_EQ(std::vector<std::string>(dos.screen.begin(), dos.screen.begin() + (long)told.size()), told);
  forget(dos);
}

TEST_P(Dosbox, FiveFileDriveReportsAsTheSimulatedMachine) {
  expect_same_report(GetParam(), build_five_files, TEN_THOUSAND_FREE);
}

TEST_P(Dosbox, NestedTreeReportsAsTheSimulatedMachine) {
  const DosProgram& program = GetParam();
  expect_same_report(program, build_nested, FreeSpace{512, 64, 65535, 12345});
}

TEST_P(Dosbox, EmptyDriveReportsAsTheSimulatedMachine) {
  const DosProgram& program = GetParam();
  expect_same_report(program, [](TemporaryTree&) {}, FreeSpace{512, 1, 2880, 2880});
}

TEST_P(Dosbox, TreeAsDeepAsDosPathsGo) {
  const DosProgram& program = GetParam();
  // Eight-character names, ten levels: C:\AAAAAAAA is 11 characters and each
  // level adds 9, so paths pass DOS's 64 on the way down.
  expect_same_report(program,
      [](TemporaryTree& tree) {
        std::string path;
        for (char letter = 'A'; letter < 'A' + 10; ++letter) {
          path += std::string(8, letter);
          tree.directory(path).file(path + "/FILE.DAT", (uint64_t)(letter - 'A' + 1) * 1000);
          path += "/";
        }
      },
      TEN_THOUSAND_FREE, 2);
}

// DOS lists a directory whose path has up to 75 characters (its search
// pattern, "\\*.*" after it, up to 79): one of 75 is read, one of 76 is
// counted and not read, by DOSBox's DOS and the simulated machine alike.
// Five levels of 12-character names come to 67 characters.
TEST_P(Dosbox, DirectoriesAtTheLongestPathDosLists) {
  const DosProgram& program = GetParam();
  expect_same_report(program,
      [](TemporaryTree& tree) {
        std::string path;
        for (int level = 0; level < 5; ++level) {
          path += "ABCDEFGH.IJ" + std::string(1, (char)('K' + level));
          tree.directory(path).file(path + "/F.DAT", 100);
          path += "/";
        }
        tree.directory(path + "SEVENZZ").file(path + "SEVENZZ/AT.DAT", 75);
        tree.directory(path + "EIGHTZZZ").file(path + "EIGHTZZZ/PAST.DAT", 76);
      },
      TEN_THOUSAND_FREE, 2);
}

// DOSBox 0.74 always has an x87: it has no setting to switch it off and
// ignores CR0's emulation bit. So the tool shows that the program does not
// use it: a 386 alone gives the same report.
TEST_P(Dosbox, ReportsWithoutUsingTheX87) {
  const DosProgram& program = GetParam();
  TemporaryTree tree;
  build_nested(tree);
  const FreeSpace space = {512, 64, 65535, 12345};
  // The first check sees the x87 as DOSBox starts it, not as marked: the
  // check can fail.
  const DosboxResult dos = run_dosbox(
      {tree.root(),
       space.for_dosbox(),
       {"T:\\X87.COM CHECK", "T:\\X87.COM MARK", program.on_t() + " > T:\\OUT.TXT", "T:\\X87.COM CHECK"},
       {}});
  ASSERT_TRUE(dos.ran);
  const SimRun sim = run_morvelin_sim(sim_machine_for(tree.root(), space, "redirected 1\n"));
  EXPECT_EQ(dos.statuses, (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(read_tool_file(dos, "OUT.TXT"), with_dos_line_ends(sim.standard_output));
  forget(dos);
}

TEST_P(Dosbox, ExitStatusesAndTheUsageText) {
  const DosProgram& program = GetParam();
  TemporaryTree tree;
  build_five_files(tree);
  const DosboxResult dos = run_dosbox({tree.root(),
                                       TEN_THOUSAND_FREE.for_dosbox(),
                                       {program.on_t() + " > T:\\REPORT.TXT", program.on_t() + " /? > T:\\USAGE.TXT",
                                        program.on_t("SIZER") + " a:? > T:\\SIZER.TXT", program.on_t() + " Q: > T:\\Q.TXT",
                                        program.on_t() + " 1 > T:\\ONE.TXT", program.on_t() + " # > T:\\HASH.TXT",
                                        "CLS", program.on_t() + " q > T:\\Q2.TXT", "T:\\SCRDUMP.COM T:\\SCREEN.BIN"},
                                       {std::string("SIZER") + program.extension}, program.path});
  ASSERT_TRUE(dos.ran);
  ASSERT_EQ(dos.statuses.size(), 9u);
  std::vector<int> statuses = dos.statuses;
  statuses.erase(statuses.begin() + 6);  // CLS leaves the exit status as it found it
  EXPECT_EQ(statuses, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(read_tool_file(dos, "USAGE.TXT"), with_dos_line_ends(usage_text("MORVELIN", SLASH_SWITCHES)));
  EXPECT_EQ(read_tool_file(dos, "SIZER.TXT"), with_dos_line_ends(usage_text("SIZER", SLASH_SWITCHES)));
  for (const char* quiet : {"Q.TXT", "ONE.TXT", "HASH.TXT", "Q2.TXT"}) EXPECT_EQ(read_tool_file(dos, quiet), "") << quiet;
  // Standard error reaches the screen: the banner, then the message.
  ASSERT_GE(dos.screen.size(), 5u);
  EXPECT_EQ(dos.screen[1], "MORVELIN v" MORVELIN_VERSION " (c) 2026 the MORVELIN developers");
  EXPECT_EQ(dos.screen[2], "Reports how the files of one drive use its space.");
  EXPECT_EQ(dos.screen[4], "Q: No such device");
  forget(dos);
}

// DOSBox takes an unmounted A: or B: as the default drive, where it refuses
// any other unmounted letter; its free-space query and the root's search then
// answer as for a drive that is not there. The simulated machine describes
// such a drive with the same two answers.
TEST_P(Dosbox, UnmountedFloppyDriveDoesNotExist) {
  const DosProgram& program = GetParam();
  TemporaryTree tree;
  build_five_files(tree);
  for (const char* drive : {"A:", "B:"}) {
    const std::string letter(drive, 1);
    const DosboxResult dos = run_dosbox({tree.root(),
                                         TEN_THOUSAND_FREE.for_dosbox(),
                                         {"CLS\r\n" + program.on_t() + " " + std::string(drive) + " > T:\\OUT.TXT",
                                          "T:\\SCRDUMP.COM T:\\SCREEN.BIN"},
                                         {}});
    ASSERT_TRUE(dos.ran) << drive;
    const SimRun sim = run_morvelin_sim(
        sim_machine_for(tree.root(), TEN_THOUSAND_FREE,
                        "redirected 1\ndrive " + letter + " none\nfindfirst-error " + letter + ":\\ 3\n"),
        {drive});
    EXPECT_EQ(dos.statuses[0], 1) << drive;
    EXPECT_EQ(read_tool_file(dos, "OUT.TXT"), "") << drive;
    EXPECT_EQ(sim.status, 1) << drive;
    EXPECT_EQ(sim.standard_output, "") << drive;
    EXPECT_EQ(dos.screen, sim.screen) << drive;
    ASSERT_GE(dos.screen.size(), 5u) << drive;
    EXPECT_EQ(dos.screen[4], letter + ": No such device");
    forget(dos);
  }
}

TEST_P(Dosbox, ConsoleRunLeavesTheScreenAsTheSimulatedMachine) {
  const DosProgram& program = GetParam();
  TemporaryTree tree;
  build_five_files(tree);
  // A fresh session, and no redirection before the run: the console is
  // standard input and output alike.
  const DosboxResult dos =
      run_dosbox({tree.root(), TEN_THOUSAND_FREE.for_dosbox(), {"CLS", program.on_t(), "T:\\SCRDUMP.COM T:\\SCREEN.BIN"}, {}});
  ASSERT_TRUE(dos.ran);
  const SimRun sim = run_morvelin_sim(sim_machine_for(tree.root(), TEN_THOUSAND_FREE, ""));
  EXPECT_EQ(dos.statuses[1], 0);
  EXPECT_EQ(dos.screen, sim.screen);
  ASSERT_EQ(dos.screen.size(), 25u);
  EXPECT_EQ(dos.screen[4], "Gathering file and directory information for drive C: ...");
  EXPECT_EQ(dos.screen[5], "") << "the progress row is cleared";
  EXPECT_EQ(dos.screen[6], "Disk space used      :         2,500 bytes");
  forget(dos);
}

// The detailed report at the console scrolls the screen; the rows left are
// the simulated machine's.
TEST_P(Dosbox, DetailedReportAtTheConsoleLeavesTheScreenAsTheSimulatedMachine) {
  const DosProgram& program = GetParam();
  TemporaryTree tree;
  build_nested(tree);
  const FreeSpace space = {512, 64, 65535, 12345};
  const DosboxResult dos =
      run_dosbox({tree.root(), space.for_dosbox(), {"CLS\r\n" + program.on_t() + " C: /D", "T:\\SCRDUMP.COM T:\\SCREEN.BIN"}, {}});
  ASSERT_TRUE(dos.ran);
  const SimRun sim = run_morvelin_sim(sim_machine_for(tree.root(), space, ""), {"C:", "/D"});
  EXPECT_EQ(dos.statuses[0], 0);
  EXPECT_EQ(dos.screen, sim.screen);
  ASSERT_EQ(dos.screen.size(), 25u);
  EXPECT_EQ(dos.screen[24], "Median byte in            : 4M - 8M");
  forget(dos);
}

// The switch before the drive, an unknown one, one given twice: as on the
// simulated machine, the last two with nothing on standard output.
TEST_P(Dosbox, SwitchesOnTheCommandLine) {
  const DosProgram& program = GetParam();
  TemporaryTree tree;
  build_five_files(tree);
  const DosboxResult dos = run_dosbox({tree.root(),
                                       TEN_THOUSAND_FREE.for_dosbox(),
                                       {program.on_t() + " /d C: > T:\\BEFORE.TXT", program.on_t() + " /Z > T:\\Z.TXT",
                                        "CLS", program.on_t() + " /D C: /D > T:\\TWICE.TXT", "T:\\SCRDUMP.COM T:\\SCREEN.BIN"},
                                       {}});
  ASSERT_TRUE(dos.ran);
  ASSERT_EQ(dos.statuses.size(), 5u);
  EXPECT_EQ(dos.statuses[0], 0);
  EXPECT_EQ(dos.statuses[1], 1);
  EXPECT_EQ(dos.statuses[3], 1);
  const SimRun sim = run_morvelin_sim(sim_machine_for(tree.root(), TEN_THOUSAND_FREE, "redirected 1\n"), {"C:", "/D"});
  EXPECT_EQ(read_tool_file(dos, "BEFORE.TXT"), with_dos_line_ends(sim.standard_output));
  EXPECT_EQ(read_tool_file(dos, "Z.TXT"), "");
  EXPECT_EQ(read_tool_file(dos, "TWICE.TXT"), "");
  ASSERT_GE(dos.screen.size(), 5u);
  EXPECT_EQ(dos.screen[4], "/D: Switch given twice");
  forget(dos);
}

TEST_P(Dosbox, CountrySeparatorsReachTheReport) {
  const DosProgram& program = GetParam();
  TemporaryTree tree;
  build_five_files(tree);
  const DosboxResult dos = run_dosbox(
      {tree.root(), TEN_THOUSAND_FREE.for_dosbox(), {"T:\\COUNTRY.COM", program.on_t() + " > T:\\OUT.TXT"}, {}});
  ASSERT_TRUE(dos.ran);
  const SimRun sim = run_morvelin_sim(sim_machine_for(tree.root(), TEN_THOUSAND_FREE, "redirected 1\ncountry . ,\n"));
  const std::string report = read_tool_file(dos, "OUT.TXT");
  EXPECT_EQ(report, with_dos_line_ends(sim.standard_output));
  EXPECT_NE(report.find("20.480.000"), std::string::npos);
  EXPECT_NE(report.find("114,0%"), std::string::npos);
  forget(dos);
}

INSTANTIATE_TEST_SUITE_P(Program, Dosbox, testing::ValuesIn(dos_programs()),
                         [](const testing::TestParamInfo<DosProgram>& info) { return info.param.kind(); });

}  // namespace
