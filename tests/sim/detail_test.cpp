// The detailed sections end to end on the simulated machine (/D), and the
// command line's switches: in any place, in either case, each once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/report_text.h"
#include "../support/sim_process.h"
#include "../support/text_lines.h"

namespace {

const std::string REDIRECTED_FIVE_FILES = FIVE_FILES + "redirected 1\n";

// Worked out by hand: 100, 200, 300, 400 and 1,500 bytes take 1, 1, 1, 1
// and 3 blocks of 512 bytes, 1 each of 2K and above; 2,500 bytes in all.
const std::string FIVE_FILES_DETAIL =
    "\n\nExact slack: the blocks every file takes, from its own size"
    "\nBlock Size        Blocks     Space (bytes)    Slack (bytes) Slack %"
    "\n==================================================================="
    "\n 512 bytes             7             3,584            1,084    30.2"
    "\n   1K                  6             6,144            3,644    59.3"
    "\n   2K                  5            10,240            7,740    75.6 *"
    "\n   4K                  5            20,480           17,980    87.8"
    "\n   8K                  5            40,960           38,460    93.9"
    "\n  16K                  5            81,920           79,420    96.9"
    "\n  32K                  5           163,840          161,340    98.5"
    "\n  64K                  5           327,680          325,180    99.2"
    "\n"
    "\nSpace the files take now  : 10,240 bytes (the drive's row above)"
    "\n"
    "\nFile sizes by class (1K - 2K: from 1,024 bytes up to 2,047)"
    "\nSize (bytes)     Files Files% Cumul%           Bytes Bytes%"
    "\n=========================================================================="
    "\n64 - 127             1   20.0   20.0             100    4.0 #######"
    "\n128 - 255            1   20.0   40.0             200    8.0 #######"
    "\n256 - 511            2   40.0   80.0             700   28.0 ##############"
    "\n512 - 1023           0    0.0   80.0               0    0.0"
    "\n1K - 2K              1   20.0  100.0           1,500   60.0 #######"
    "\nMedian file in            : 256 - 511"
    "\n90th percentile file in   : 1K - 2K"
    "\n99th percentile file in   : 1K - 2K"
    "\nMedian byte in            : 1K - 2K";

TEST(SimDetail, SectionsFollowTheReportUnchanged) {
  const SimRun plain = run_morvelin_sim(REDIRECTED_FIVE_FILES);
  const SimRun detailed = run_morvelin_sim(REDIRECTED_FIVE_FILES, {"/D"});
  ASSERT_EQ(plain.status, 0);
  EXPECT_EQ(detailed.status, 0);
  EXPECT_EQ(detailed.standard_error, BANNER);
  EXPECT_EQ(detailed.standard_output, plain.standard_output + FIVE_FILES_DETAIL);
}

// The switch in any place and either case; the first word that is no
// switch names the drive, and one holding "?" is never a switch.
TEST(SimDetail, SwitchBeforeOrAfterTheDrive) {
  const std::string machine = REDIRECTED_FIVE_FILES + "drive D 1 512 100 100\nfile D:\\X 3\n";
  const SimRun reference = run_morvelin_sim(machine, {"C:", "/D"});
  ASSERT_EQ(reference.status, 0);
  ASSERT_NE(reference.standard_output.find("\nExact slack"), std::string::npos);
  const std::vector<std::string> same[] = {{"/D"}, {"/d"}, {"/D", "C:"}, {"c:", "/d"}, {"/D", "C:", "D:"},
                                           {"C:", "/?", "/D"}, {"/D", "C:", "/?"}};
  for (const auto& arguments : same) {
    const SimRun run = run_morvelin_sim(machine, arguments);
    EXPECT_EQ(run.status, 0) << arguments[0];
    EXPECT_EQ(run.standard_error, BANNER) << arguments[0];
    EXPECT_EQ(run.standard_output, reference.standard_output) << arguments[0] << " " << arguments.size();
  }
  // D: with the sections; C: with "?" after it, the report alone.
  const SimRun d = run_morvelin_sim(machine, {"/D", "D:"});
  EXPECT_EQ(d.standard_output.substr(0, announcement('D').size()), announcement('D'));
  EXPECT_NE(d.standard_output.find("\n2 - 3                1  100.0  100.0"), std::string::npos) << d.standard_output;
  const SimRun asked = run_morvelin_sim(machine, {"C:", "/?"});
  EXPECT_EQ(asked.status, 0);
  EXPECT_EQ(asked.standard_output, run_morvelin_sim(machine).standard_output);
  // A word with "?" before any drive asks for the usage, switches or not.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"/D", "/?"}, {"/?", "/Z"}}) {
    const SimRun usage = run_morvelin_sim(machine, arguments);
    EXPECT_EQ(usage.status, 1);
    EXPECT_EQ(usage.standard_output, usage_text("MORVELIN", SLASH_SWITCHES));
  }
}

TEST(SimDetail, UnknownOrRepeatedSwitchIsAnErrorWithNothingOnStandardOutput) {
  const struct {
    std::vector<std::string> arguments;
    const char* told;
  } cases[] = {
      {{"/Z"}, "/Z: Unknown switch"},
      {{"C:", "/Z"}, "/Z: Unknown switch"},
      {{"Q:", "/Z"}, "/Z: Unknown switch"},  // before the drive is looked for
      {{"/DD"}, "/DD: Unknown switch"},
      {{"/D", "/D"}, "/D: Switch given twice"},
      {{"/D", "C:", "/d"}, "/d: Switch given twice"},
      {{"/Z", "/D", "/D"}, "/Z: Unknown switch"},  // the first wrong one
  };
  for (const auto& example : cases) {
    const SimRun run = run_morvelin_sim(REDIRECTED_FIVE_FILES, example.arguments);
    EXPECT_EQ(run.status, 1) << example.told;
    EXPECT_EQ(run.standard_output, "") << example.told;
    EXPECT_EQ(run.standard_error, BANNER + "\n" + example.told + "\n");
  }
}

std::string detail_of(const std::string& description) {
  const SimRun run = run_morvelin_sim(description + "redirected 1\n", {"/D"});
  EXPECT_EQ(run.status, 0) << run.standard_error;
  const size_t at = run.standard_output.find("\n\nExact slack");
  return at == std::string::npos ? "" : run.standard_output.substr(at);
}

TEST(SimDetail, EmptyDriveHasRowsOfZerosAndNoClasses) {
  const std::string detail = detail_of("drive C 4 512 10000 20000\n");
  EXPECT_EQ(line_starting(detail, "   2K"), "   2K                  0                 0                0     0.0 *");
  EXPECT_EQ(line_starting(detail, "Space the files"), "Space the files take now  : 0 bytes");
  const std::string classes = detail.substr(detail.find("\nSize (bytes)"));
  EXPECT_EQ(classes,
            "\nSize (bytes)     Files Files% Cumul%           Bytes Bytes%"
            "\n=========================================================================="
            "\nMedian file in            : none"
            "\n90th percentile file in   : none"
            "\n99th percentile file in   : none"
            "\nMedian byte in            : none");
}

TEST(SimDetail, DriveWithoutAnAllocationUnitTellsNoSpaceTakenNow) {
  const std::string detail = detail_of("drive C none\nfile C:\\A 700\nfile C:\\B 0\ncountry . ,\n");
  EXPECT_EQ(line_starting(detail, " 512"), " 512 bytes             2             1.024              324    31,6 *");
  EXPECT_EQ(line_starting(detail, "Space the files"), "Space the files take now  : unknown");
  EXPECT_EQ(line_starting(detail, "0 "), "0                    1   50,0   50,0               0    0,0 ##############");
  EXPECT_EQ(line_starting(detail, "512 - 1023"),
            "512 - 1023           1   50,0  100,0             700  100,0 ##############");
  EXPECT_EQ(line_starting(detail, "Median file in"), "Median file in            : 0");
  EXPECT_EQ(line_starting(detail, "Median byte in"), "Median byte in            : 512 - 1023");
}

TEST(SimDetail, UnitAboveSixtyFourKAddsRowsAndIsTheSpaceTakenNow) {
  const std::string detail = detail_of("drive C 256 512 0 0\nfile C:\\A 1000\nfile C:\\B 131073\n");
  EXPECT_EQ(line_starting(detail, "  64K"), "  64K                  4           262,144          130,071    49.6");
  EXPECT_EQ(line_starting(detail, " 128K"), " 128K                  3           393,216          261,143    66.4 *");
  EXPECT_EQ(line_starting(detail, "Space the files"), "Space the files take now  : 393,216 bytes (the drive's row above)");
}

TEST(SimDetail, FilesOfFourGibibytesAreExact) {
  const std::string detail = detail_of(
      "drive C 64 512 65535 65535\nfile C:\\A 4294967295\nfile C:\\B 4294967295\nfile C:\\C 0\nfile C:\\D 1000\n");
  EXPECT_EQ(line_starting(detail, " 512"), " 512 bytes    16,777,218     8,589,935,616               26     0.0");
  EXPECT_EQ(line_starting(detail, "  32K"), "  32K            262,145     8,589,967,360           31,770     0.0 *");
  EXPECT_EQ(line_starting(detail, "2G - 4G"), "2G - 4G              2   50.0  100.0   8,589,934,590  100.0 ##############");
  EXPECT_EQ(line_starting(detail, "Median file in"), "Median file in            : 512 - 1023");
  EXPECT_EQ(line_starting(detail, "Median byte in"), "Median byte in            : 2G - 4G");
}

}  // namespace
