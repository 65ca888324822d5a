// End-to-end runs of the whole program on simulated DOS machines: exact
// standard output, standard error, exit status and screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/report_text.h"
#include "../support/sim_process.h"
#include "../support/text_lines.h"
#include "tests/support/dos_error_table.h"

namespace {

const std::string TABLE_HEADER =
    "\n\nBlock Size     Blocks/Avg File    Slack Space/Avg File     Wasted Space  \n"
    "=======================================================================";

const std::string FIVE_FILES_REPORT =
    "\r"
    "\nDisk space used      :         2,500 bytes"
    "\nDisk space available :    20,480,000 bytes"
    "\nAllocation unit size :         2,048 bytes (2K)"
    "\nDirectory count      :             3 directories"
    "\nUser file count      :             5 files"
    "\nTotal file count     :             8 files"
    "\n----------------------------------------------------"
    "\nAVERAGE FILE SIZE    :           500 \xF1 570 bytes (\xF1 114.0%)" +
    TABLE_HEADER +
    "\n 512 bytes  \t   0.977\t        12 bytes               60 bytes "
    "\n   1K       \t   0.488\t       524 bytes            2,620 bytes "
    "\n   2K       \t   0.244\t     1,548 bytes            7,740 bytes *"
    "\n   4K       \t   0.122\t     3,596 bytes           17,980 bytes "
    "\n   8K       \t   0.061\t     7,692 bytes           38,460 bytes "
    "\n  16K       \t   0.031\t    15,884 bytes           79,420 bytes "
    "\n  32K       \t   0.015\t    32,268 bytes          161,340 bytes "
    "\n  64K       \t   0.008\t    65,036 bytes          325,180 bytes ";

TEST(MorvelinSim, FiveFileDriveGivesTheWholeReport) {
  const SimRun run = run_morvelin_sim(FIVE_FILES + "redirected 1\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standard_error, BANNER);
  EXPECT_EQ(run.standard_output, announcement('C') + FIVE_FILES_REPORT);
}

TEST(MorvelinSim, OtherSeparatorsComeFromTheCountry) {
  const SimRun run = run_morvelin_sim(FIVE_FILES + "redirected 1\ncountry . ,\n");
  EXPECT_EQ(line_starting(run.standard_output, "Disk space available"),
            "Disk space available :    20.480.000 bytes");
  EXPECT_EQ(line_starting(run.standard_output, "AVERAGE"),
            "AVERAGE FILE SIZE    :           500 \xF1 570 bytes (\xF1 114,0%)");
  EXPECT_EQ(line_starting(run.standard_output, " 512"), " 512 bytes  \t   0,977\t        12 bytes               60 bytes ");
}

TEST(MorvelinSim, ConsoleRunLeavesBannerAnnouncementClearedRowAndReportOnScreen) {
  const SimRun run = run_morvelin_sim(FIVE_FILES);
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> expected = {
      "",
      "MORVELIN v" MORVELIN_VERSION " (c) 2026 the MORVELIN developers",
      "Reports how the files of one drive use its space.",
      "",
      "Gathering file and directory information for drive C: ...",
      "",
      "Disk space used      :         2,500 bytes",
      "Disk space available :    20,480,000 bytes",
      "Allocation unit size :         2,048 bytes (2K)",
      "Directory count      :             3 directories",
      "User file count      :             5 files",
      "Total file count     :             8 files",
      "----------------------------------------------------",
      "AVERAGE FILE SIZE    :           500 \xF1 570 bytes (\xF1 114.0%)",
      "",
      "Block Size     Blocks/Avg File    Slack Space/Avg File     Wasted Space",
      "=======================================================================",
      " 512 bytes         0.977                12 bytes               60 bytes",
      "   1K              0.488               524 bytes            2,620 bytes",
      "   2K              0.244             1,548 bytes            7,740 bytes *",
      "   4K              0.122             3,596 bytes           17,980 bytes",
      "   8K              0.061             7,692 bytes           38,460 bytes",
      "  16K              0.031            15,884 bytes           79,420 bytes",
      "  32K              0.015            32,268 bytes          161,340 bytes",
      "  64K              0.008            65,036 bytes          325,180 bytes",
  };
  EXPECT_EQ(run.screen, expected);
  // At the console the report still goes to standard output, the walk's
  // carriage return included.
  EXPECT_EQ(run.standard_output, announcement('C') + FIVE_FILES_REPORT);
}

TEST(MorvelinSim, BlockTableOfTheTenThousandByteAverage) {
  std::string description = "drive C 8 512 100 200\nredirected 1\n";
  for (int i = 0; i < 1000; ++i) description += "file C:\\F" + std::to_string(i) + ".DAT 10000\n";
  const SimRun run = run_morvelin_sim(description);
  ASSERT_EQ(run.status, 0);
  const std::string table = run.standard_output.substr(run.standard_output.find(TABLE_HEADER));
  EXPECT_EQ(table, TABLE_HEADER +
                       "\n 512 bytes  \t  19.531\t       240 bytes          240,000 bytes "
                       "\n   1K       \t   9.766\t       240 bytes          240,000 bytes "
                       "\n   2K       \t   4.883\t       240 bytes          240,000 bytes "
                       "\n   4K       \t   2.441\t     2,288 bytes        2,288,000 bytes *"
                       "\n   8K       \t   1.221\t     6,384 bytes        6,384,000 bytes "
                       "\n  16K       \t   0.610\t     6,384 bytes        6,384,000 bytes "
                       "\n  32K       \t   0.305\t    22,768 bytes       22,768,000 bytes "
                       "\n  64K       \t   0.153\t    55,536 bytes       55,536,000 bytes ");
}

// Line 8 of the report for a drive holding files of the given sizes.
std::string average_line(const std::vector<uint32_t>& sizes) {
  std::string description = "drive C 1 512 0 0\nredirected 1\n";
  for (size_t i = 0; i < sizes.size(); ++i) {
    description += "file C:\\F" + std::to_string(i) + " " + std::to_string(sizes[i]) + "\n";
  }
  return line_starting(run_morvelin_sim(description).standard_output, "AVERAGE FILE SIZE");
}

TEST(MorvelinSim, AverageLineForTheStatisticsEdgeCases) {
  const struct {
    std::vector<uint32_t> sizes;
    const char* line;
  } cases[] = {
      {{}, "AVERAGE FILE SIZE    :             0 \xF1 0 bytes (\xF1 0.0%)"},
      {{5}, "AVERAGE FILE SIZE    :             5 \xF1 0 bytes (\xF1 0.0%)"},
      {{1, 2}, "AVERAGE FILE SIZE    :             1 \xF1 0 bytes (\xF1 0.0%)"},
      {{0, 2}, "AVERAGE FILE SIZE    :             1 \xF1 1 byte (\xF1 100.0%)"},
      {{0, 0, 2}, "AVERAGE FILE SIZE    :             0 \xF1 1 byte (\xF1 0.0%)"},
      {{0, 0, 0, 10}, "AVERAGE FILE SIZE    :             2 \xF1 5 bytes (\xF1 250.0%)"},
      {{9, 9, 9, 9}, "AVERAGE FILE SIZE    :             9 \xF1 0 bytes (\xF1 0.0%)"},
      {{100000, 300000}, "AVERAGE FILE SIZE    :       200,000 \xF1 141,421 bytes (\xF1 70.7%)"},
  };
  for (const auto& example : cases) {
    EXPECT_EQ(average_line(example.sizes), example.line) << example.sizes.size() << " files";
  }
}

TEST(MorvelinSim, SingularAndPluralWords) {
  // One byte in one file; a root with one directory entry would need a
  // subdirectory, which brings its own two dot entries, so D = 1 needs a
  // subdirectory whose search fails before its dot entries.
  const SimRun run = run_morvelin_sim(
      "drive C 1 512 1 1\nredirected 1\ndir C:\\X\nfindfirst-error C:\\X 5\nfile C:\\ONE 1\n");
  EXPECT_EQ(line_starting(run.standard_output, "Disk space used"), "Disk space used      :             1 byte");
  EXPECT_EQ(line_starting(run.standard_output, "Disk space available"),
            "Disk space available :           512 bytes");
  EXPECT_EQ(line_starting(run.standard_output, "Directory count"), "Directory count      :             1 directory");
  EXPECT_EQ(line_starting(run.standard_output, "User file count"), "User file count      :             1 file");
  EXPECT_EQ(line_starting(run.standard_output, "Total file count"), "Total file count     :             2 files");

  const SimRun lone = run_morvelin_sim("drive C 1 512 0 0\nredirected 1\nfile C:\\ONE 7\n");
  EXPECT_EQ(line_starting(lone.standard_output, "Directory count"), "Directory count      :             0 directories");
  EXPECT_EQ(line_starting(lone.standard_output, "Total file count"), "Total file count     :             1 file");
}

TEST(MorvelinSim, AllocationUnitLine) {
  const struct {
    const char* drive;
    const char* line;
  } cases[] = {
      {"drive C 1 512 0 0", "Allocation unit size :           512 bytes (0K)"},
      {"drive C 2 512 0 0", "Allocation unit size :         1,024 bytes (1K)"},
      {"drive C 64 512 0 0", "Allocation unit size :        32,768 bytes (32K)"},
      {"drive C 128 512 0 0", "Allocation unit size :        65,536 bytes (64K)"},
      {"drive C none", "Allocation unit size :             0 bytes (0K)"},
  };
  for (const auto& example : cases) {
    const SimRun run = run_morvelin_sim(std::string(example.drive) + "\nredirected 1\n");
    EXPECT_EQ(line_starting(run.standard_output, "Allocation unit size"), example.line) << example.drive;
  }
}

TEST(MorvelinSim, FreeSpaceQueryWithoutAnswerReportsZeros) {
  const SimRun run = run_morvelin_sim("drive C none\nredirected 1\nfile C:\\A 700\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standard_error, BANNER);
  EXPECT_EQ(line_starting(run.standard_output, "Disk space available"), "Disk space available :             0 bytes");
  EXPECT_EQ(line_starting(run.standard_output, " 512"), " 512 bytes  \t   1.367\t       324 bytes              324 bytes *");
}

TEST(MorvelinSim, UnitsAboveSixtyFourKAddRowsUpToTheUnit) {
  const SimRun run = run_morvelin_sim("drive C 256 512 0 0\nredirected 1\nfile C:\\A 1000\n");
  EXPECT_EQ(line_starting(run.standard_output, "Allocation unit size"), "Allocation unit size :       131,072 bytes (128K)");
  EXPECT_EQ(line_starting(run.standard_output, "  64K"), "  64K       \t   0.015\t    64,536 bytes           64,536 bytes ");
  EXPECT_EQ(run.standard_output.substr(run.standard_output.rfind('\n')),
            "\n 128K       \t   0.008\t   130,072 bytes          130,072 bytes *");
}

TEST(MorvelinSim, EmptyDriveReportsZeros) {
  const SimRun run = run_morvelin_sim("drive C 4 512 10000 20000\nredirected 1\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standard_output,
            announcement('C') +
                "\r"
                "\nDisk space used      :             0 bytes"
                "\nDisk space available :    20,480,000 bytes"
                "\nAllocation unit size :         2,048 bytes (2K)"
                "\nDirectory count      :             0 directories"
                "\nUser file count      :             0 files"
                "\nTotal file count     :             0 files"
                "\n----------------------------------------------------"
                "\nAVERAGE FILE SIZE    :             0 \xF1 0 bytes (\xF1 0.0%)" +
                TABLE_HEADER +
                "\n 512 bytes  \t   0.000\t       512 bytes                0 bytes "
                "\n   1K       \t   0.000\t     1,024 bytes                0 bytes "
                "\n   2K       \t   0.000\t     2,048 bytes                0 bytes *"
                "\n   4K       \t   0.000\t     4,096 bytes                0 bytes "
                "\n   8K       \t   0.000\t     8,192 bytes                0 bytes "
                "\n  16K       \t   0.000\t    16,384 bytes                0 bytes "
                "\n  32K       \t   0.000\t    32,768 bytes                0 bytes "
                "\n  64K       \t   0.000\t    65,536 bytes                0 bytes ");
}

TEST(MorvelinSim, RootNotFoundOrNoMoreFilesIsAnEmptyDrive) {
  for (const char* code : {"18", "3", "2"}) {
    const SimRun run = run_morvelin_sim(std::string("drive C 4 512 1 1\nredirected 1\nfile C:\\A 9\nfindfirst-error C:\\ ") +
                                        code + "\n");
    EXPECT_EQ(run.status, 0) << code;
    EXPECT_EQ(run.standard_error, BANNER) << code;
    EXPECT_EQ(line_starting(run.standard_output, "User file count"), "User file count      :             0 files");
  }
}

TEST(MorvelinSim, UnreadableRootFailsWithItsErrorLine) {
  const struct {
    const char* code;
    const char* message;
  } cases[] = {
      {"5", "Permission denied"},
      {"8", "Not enough memory"},
      {"15", "Cross-device link"},
      {"21", "Unknown error"},
      {"200", "Invalid argument"},
  };
  for (const auto& example : cases) {
    const SimRun run =
        run_morvelin_sim(std::string("drive C 4 512 1 1\nredirected 1\nfindfirst-error C:\\ ") + example.code + "\n");
    EXPECT_EQ(run.status, 1) << example.code;
    EXPECT_EQ(run.standard_output, announcement('C')) << example.code;
    EXPECT_EQ(run.standard_error, BANNER + "\a: " + example.message + "\n") << example.code;
  }
}

TEST(MorvelinSim, UnreadableRootAtTheConsoleShowsTheErrorBehindTheRootPath) {
  const SimRun run = run_morvelin_sim("drive C 4 512 1 1\nfindfirst-error C:\\ 5\n");
  EXPECT_EQ(run.status, 1);
  ASSERT_GE(run.screen.size(), 7u);
  EXPECT_EQ(run.screen[4], "Gathering file and directory information for drive C: ...");
  EXPECT_EQ(run.screen[5], "C:\\: Permission denied");
  EXPECT_EQ(run.screen[6], "");
}

// Names may hold any byte but NUL: at the console each control byte shows
// as "?" and moves nothing. A line feed in a name that starts in column 49
// would leave the name's tail on the row below, beside the summary.
TEST(MorvelinSim, ControlBytesInNamesLeaveNothingBehindAtTheConsole) {
  std::string description = "drive C 4 512 1 1\ndir C:\\D<0A>R\n";
  std::string path = "C:";
  for (char letter = 'A'; letter < 'F'; ++letter) {
    path += "\\" + std::string(8, letter);
    description += "dir " + path + "\n";
  }
  description += "file " + path + "\\A<0A>YYYYYY.TXT 1\nfile " + path + "\\B<0D><08><07><09><1B>.TXT 2\n";
  const SimRun run = run_morvelin_sim(description);
  EXPECT_EQ(run.status, 0);
  ASSERT_GE(run.screen.size(), 7u);
  EXPECT_EQ(run.screen[4], "Gathering file and directory information for drive C: ...");
  EXPECT_EQ(run.screen[5], "");
  EXPECT_EQ(run.screen[6], "Disk space used      :             3 bytes");
}

TEST(MorvelinSim, InvalidDriveLetters) {
  const struct {
    std::string argument;
    std::string letter;
  } cases[] = {
      {"Q:", "Q"}, {"q", "Q"}, {"1", "1"}, {"#", "#"}, {"@", "@"}, {"[", "["}, {"\x80", "\x80"}, {"\xC1", "\xC1"},
      {"", std::string(1, '\0')},
  };
  for (const auto& example : cases) {
    const SimRun run = run_morvelin_sim("drive C 4 512 1 1\n", {example.argument});
    EXPECT_EQ(run.status, 1) << example.argument;
    EXPECT_EQ(run.standard_output, "") << example.argument;
    EXPECT_EQ(run.standard_error, BANNER + "\n\a" + example.letter + ": No such device") << example.argument;
  }
}

TEST(MorvelinSim, DriveWithoutFreeSpaceOrRootIsNoSuchDevice) {
  for (const char* code : {"3", "15"}) {
    const SimRun run = run_morvelin_sim(
        std::string("drive C 4 512 1 1\ndrive A none\nfindfirst-error A:\\ ") + code + "\n", {"A:"});
    EXPECT_EQ(run.status, 1) << code;
    EXPECT_EQ(run.standard_output, "") << code;
    EXPECT_EQ(run.standard_error, BANNER + "\n\aA: No such device") << code;
  }
  // An empty root answers "no more files": a drive, reported.
  const SimRun empty = run_morvelin_sim("drive C 4 512 1 1\ndrive A none\nredirected 1\n", {"A:"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.standard_error, BANNER);
  EXPECT_EQ(line_starting(empty.standard_output, "Allocation unit size"), "Allocation unit size :             0 bytes (0K)");
}

TEST(MorvelinSim, DriveComesFromTheFirstArgumentOrTheDefault) {
  const std::string machine = "drive C 1 512 0 0\ndrive D 1 512 0 0\nfile D:\\X 3\nredirected 1\n";
  const struct {
    std::vector<std::string> arguments;
    std::string description;
    char letter;
  } cases[] = {
      {{}, machine, 'C'},
      {{}, machine + "default D\n", 'D'},
      {{"d"}, machine, 'D'},
      {{"D:"}, machine, 'D'},
      {{"d:\\anything"}, machine, 'D'},
      {{"C:", "/?"}, machine + "default D\n", 'C'},
  };
  for (const auto& example : cases) {
    const SimRun run = run_morvelin_sim(example.description, example.arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.standard_output.substr(0, announcement(example.letter).size()), announcement(example.letter));
  }
}

std::string usage(const std::string& name) { return usage_text(name, SLASH_SWITCHES); }

TEST(MorvelinSim, QuestionMarkInTheFirstArgumentAsksForUsage) {
  for (const char* argument : {"?", "/?", "-?", "a:?", "x?y"}) {
    const SimRun run = run_morvelin_sim("drive C 1 512 0 0\nredirected 1\n", {argument});
    EXPECT_EQ(run.status, 1) << argument;
    EXPECT_EQ(run.standard_error, BANNER) << argument;
    EXPECT_EQ(run.standard_output, usage("MORVELIN")) << argument;
  }
}

TEST(MorvelinSim, UsageNamesTheProgramByTheNamePartOfArgumentZero) {
  const struct {
    const char* argument0;
    const char* name;
  } cases[] = {
      {"C:\\UTIL\\SIZER.EXE", "SIZER"},     {"A:SIZER.COM", "SIZER"},       {"C:/UTIL/SIZER", "SIZER"},
      {"C:\\UTIL\\SIZEREPORT.EXE", "SIZEREPO"}, {"C:\\UTIL\\SIZE.R.EXE", "SIZE.R"}, {"", ""},
  };
  for (const auto& example : cases) {
    const SimRun run =
        run_morvelin_sim(std::string("drive C 1 512 0 0\nargv0 ") + example.argument0 + "\n", {"/?"});
    EXPECT_EQ(run.status, 1) << example.argument0;
    EXPECT_EQ(run.standard_output, usage(example.name)) << example.argument0;
  }
  EXPECT_EQ(usage("").substr(0, 17), "\nUsage:  [drive:]");
}

TEST(MorvelinSim, FailedCountryQueryIsToldBeforeTheBannerAndTheRunGoesOn) {
  const SimRun run = run_morvelin_sim(FIVE_FILES + "redirected 1\ncountry fail\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standard_error, "\nKALDOREX: Error 0\n" + BANNER);
  EXPECT_EQ(run.standard_output, announcement('C') + FIVE_FILES_REPORT);
}

TEST(MorvelinSim, HeapFailureShowsNullFields) {
  const SimRun run = run_morvelin_sim(FIVE_FILES + "redirected 1\nheap 2\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standard_output,
            announcement('C') +
                "\r"
                "\nDisk space used      :         2,500 bytes"
                "\nDisk space available :    20,480,000 bytes"
                "\nAllocation unit size :        (null) bytes (2K)"
                "\nDirectory count      :        (null) directories"
                "\nUser file count      :        (null) files"
                "\nTotal file count     :        (null) files"
                "\n----------------------------------------------------"
                "\nAVERAGE FILE SIZE    :        (null) \xF1 (null) bytes (\xF1 114.0%)" +
                TABLE_HEADER +
                "\n 512 bytes  \t   0.977\t    (null) bytes           (null) bytes "
                "\n   1K       \t   0.488\t    (null) bytes           (null) bytes "
                "\n   2K       \t   0.244\t    (null) bytes           (null) bytes *"
                "\n   4K       \t   0.122\t    (null) bytes           (null) bytes "
                "\n   8K       \t   0.061\t    (null) bytes           (null) bytes "
                "\n  16K       \t   0.031\t    (null) bytes           (null) bytes "
                "\n  32K       \t   0.015\t    (null) bytes           (null) bytes "
                "\n  64K       \t   0.008\t    (null) bytes           (null) bytes ");
}

TEST(MorvelinSim, DriveHoldingMoreThanFourGibibytesIsReportedExactly) {
  const SimRun run = run_morvelin_sim(
      "drive C 64 512 65535 65535\nredirected 1\n"
      "file C:\\A 4294967295\nfile C:\\B 4294967295\nfile C:\\C 0\nfile C:\\D 1000\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(line_starting(run.standard_output, "Disk space used"), "Disk space used      : 8,589,935,590 bytes");
  EXPECT_EQ(line_starting(run.standard_output, "Disk space available"),
            "Disk space available : 2,147,450,880 bytes");
  EXPECT_EQ(line_starting(run.standard_output, "AVERAGE"),
            "AVERAGE FILE SIZE    : 2,147,483,897 \xF1 2,479,700,235 bytes (\xF1 115.5%)");
  EXPECT_EQ(line_starting(run.standard_output, " 512"),
            " 512 bytes  \t4194304.500\t       256 bytes            1,024 bytes ");
  EXPECT_EQ(line_starting(run.standard_output, "  64K"),
            "  64K       \t32768.004\t    65,280 bytes          261,120 bytes ");
}

TEST(MorvelinSim, NumberColumnWidensForTheLongestNumber) {
  std::string description = "drive C 1 512 0 0\nredirected 1\n";
  for (int i = 0; i < 25000; ++i) description += "file C:\\F" + std::to_string(i) + " 4000000000\n";
  const SimRun run = run_morvelin_sim(description);
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(line_starting(run.standard_output, "Disk space used"), "Disk space used      :100,000,000,000,000 bytes");
  EXPECT_EQ(line_starting(run.standard_output, "User file count"), "User file count      :             25,000 files");
  EXPECT_EQ(line_starting(run.standard_output, "AVERAGE"),
            "AVERAGE FILE SIZE    :      4,000,000,000 \xF1 0 bytes (\xF1 0.0%)");
}

TEST(MorvelinSim, EveryDosErrorOfTheRootSearchGivesItsMessage) {
  std::vector<int> codes;
  for (int code = 0; code <= 90; ++code) codes.push_back(code);
  for (int code : {200, 255, 1000, 65535}) codes.push_back(code);
  for (int code : codes) {
    const SimRun run = run_morvelin_sim("drive C 4 512 1 1\nredirected 1\nfile C:\\A 9\nfindfirst-error C:\\ " +
                                        std::to_string(code) + "\n");
    const DosErrorRow expected = dos_error_for(code);
    if (expected.number == 2) {
      // Not found, or no more files: an empty drive, reported.
      EXPECT_EQ(run.status, 0) << code;
      EXPECT_EQ(run.standard_error, BANNER) << code;
      EXPECT_EQ(line_starting(run.standard_output, "User file count"), "User file count      :             0 files");
    } else {
      EXPECT_EQ(run.status, 1) << code;
      EXPECT_EQ(run.standard_output, announcement('C')) << code;
      EXPECT_EQ(run.standard_error, BANNER + "\a: " + expected.message + "\n") << code;
    }
  }
}

// A subdirectory whose search fails, at its start or part-way, keeps what
// was counted; one that is not there (or has nothing more) is no loss, and
// any other failure is told after the report, with exit status 2.
TEST(MorvelinSim, EveryDosErrorOfASubdirectorysSearchIsToldUnlessItMeansNothingThere) {
  for (const char* directive : {"findfirst-error C:\\SUB ", "findnext-error C:\\SUB 3 "}) {
    const bool part_way = directive[4] == 'n';
    for (int code = 0; code <= 90; ++code) {
      const SimRun run = run_morvelin_sim(
          "drive C 4 512 1 1\nredirected 1\ndir C:\\SUB\nfile C:\\SUB\\A 1\nfile C:\\SUB\\B 2\nfile C:\\C 4\n" +
          std::string(directive) + std::to_string(code) + "\n");
      const DosErrorRow error = dos_error_for(code);
      const bool nothing_there = error.number == 2;
      EXPECT_EQ(run.status, nothing_there ? 0 : 2) << directive << code;
      EXPECT_EQ(run.standard_error,
                BANNER + (nothing_there ? "" : "\nLeft out: C:\\SUB: " + std::string(error.message) + "\n"))
          << directive << code;
      // ".", ".." and A are read before a later search fails.
      EXPECT_EQ(line_starting(run.standard_output, "Disk space used"),
                part_way ? "Disk space used      :             5 bytes" : "Disk space used      :             4 bytes")
          << directive << code;
    }
  }
}

// The first few losses by path and reason, in the walk's order; the rest
// counted. A report with only losses past the path limit is told alike.
TEST(MorvelinSim, LeftOutDirectoriesPastTheFirstTenAreCounted) {
  std::string description = "drive C 4 512 1 1\nredirected 1\n";
  for (int i = 0; i < 13; ++i) {
    const std::string name = "C:\\D" + std::to_string(i);
    description += "dir " + name + "\nfindfirst-error " + name + " 5\n";
  }
  const SimRun run = run_morvelin_sim(description);
  EXPECT_EQ(run.status, 2);
  std::string told = BANNER + "\n";
  for (int i = 0; i < 10; ++i) told += "Left out: C:\\D" + std::to_string(i) + ": Permission denied\n";
  EXPECT_EQ(run.standard_error, told + "Left out: 3 more\n");
  EXPECT_EQ(line_starting(run.standard_output, "Directory count"), "Directory count      :            13 directories");
}

TEST(MorvelinSim, MalformedDescriptionIsAnErrorNamingTheLine) {
  const SimRun run = run_morvelin_sim("drive C 1 512 0 0\n# fine\nfile C:\\NOPE\\A 1\n");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_NE(run.standard_error.find("line 3: no directory C:\\NOPE has been declared"), std::string::npos)
      << run.standard_error;
}

}  // namespace
