// MORVELIN.EXE's command line under wine: the usage text with the drives
// and their kinds, arguments that name no drive, the drive a run takes, and
// the exit statuses; where the simulated machine has the same drives, held
// against it, as the DOS and Linux programs are.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/report_text.h"
#include "../../support/run_process.h"
#include "../../support/sim_process.h"
#include "../../support/temporary_tree.h"
#include "../../support/text_lines.h"
#include "host_forms.h"
#include "wine_machine.h"
#include "wine_view.h"

namespace {

// The texts as Windows writes them, with CR LF.
const std::string WINDOWS_BANNER = with_dos_line_ends(BANNER);

const std::string USAGE = with_dos_line_ends(usage_text("MORVELIN", WINDOWS_SWITCHES + WINDOWS_FOLDER_NOTE));


std::string windows_announcement(char letter) { return with_dos_line_ends(announcement(letter)); }

// The shared prefix's drives (wine_prefix.sh) with their kinds. Y: is a
// link to a folder that is not there, and no drive.
TEST(WineCommandLine, HelpShowsTheUsageAndTheDrivesWithTheirKinds) {
  const WineMachine machine;
  ASSERT_READY(machine);
  const std::string drives =
      "\r\nDrives:\r\nB:  removable\r\nC:  fixed\r\nD:  fixed\r\nE:  CD-ROM\r\nF:  network\r\nG:  RAM disk\r\n"
      "Z:  fixed\r\n";
  // Windows' own request for help is answered with status 1, as DOS's;
  // the form of other systems with 0, as their programs answer it.
  const struct {
    const char* argument;
    int status;
  } cases[] = {{"/?", 1}, {"-?", 1}, {"?", 1}, {"D:?", 1}, {"-h", 0}, {"--help", 0}};
  for (const auto& [argument, status] : cases) {
    const ProcessResult run = machine.run({argument});
    EXPECT_EQ(run.status, status) << argument;
    EXPECT_EQ(run.standard_error, WINDOWS_BANNER) << argument;
    EXPECT_EQ(run.standard_output, USAGE + drives) << argument;
  }
}

// The drives a machine of the test's own maps show, and only they, besides
// wine's C: and Z:.
TEST(WineCommandLine, HelpListsTheDrivesOfTheMachine) {
  TemporaryTree first;
  TemporaryTree second;
  const WineMachine machine({{'M', first.root()}, {'P', second.root()}});
  ASSERT_READY(machine);
  const ProcessResult run = machine.run({"/?"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standard_output, USAGE + "\r\nDrives:\r\nC:  fixed\r\nM:  fixed\r\nP:  fixed\r\nZ:  fixed\r\n");
}

// An argument whose first character is no letter of a drive, as the
// simulated machine with the same drives answers it: the message on
// standard error (in the Windows program's form), nothing on standard
// output, status 1. Y: is a link to a missing folder, wine's drive without
// a root.
TEST(WineCommandLine, ArgumentThatNamesNoDriveIsAnErrorAsOnTheSimulatedMachine) {
  const WineMachine machine;
  ASSERT_READY(machine);
  std::string description;
  for (char letter : {'B', 'C', 'D', 'E', 'F', 'G', 'Z'}) description += std::string("drive ") + letter + " 8 512 100 200\n";
  description += "default C\nredirected 1\n";
  for (const char* argument : {"Q:", "q", "QQ", "A:", "Y:", "y", "1:", "1", "#", "@:", "[:", "`", "{", " D:"}) {
    const ProcessResult windows = machine.run({argument});
    const SimRun sim = run_morvelin_sim(description, {argument});
    EXPECT_EQ(windows.status, 1) << "'" << argument << "'";
    EXPECT_EQ(windows.status, sim.status) << "'" << argument << "'";
    EXPECT_EQ(windows.standard_output, "") << "'" << argument << "'";
    EXPECT_EQ(windows.standard_error, errors_in_windows_form(sim.standard_error)) << "'" << argument << "'";
    EXPECT_NE(windows.standard_error.find(": No such device"), std::string::npos) << "'" << argument << "'";
  }
}

// An empty argument names no drive either, but its first byte, the NUL
// that ends it, is shown as "?", as the simulated machine's DOS, which
// writes any byte, does not.
TEST(WineCommandLine, EmptyArgumentShowsAQuestionMarkForItsLetter) {
  const WineMachine machine;
  ASSERT_READY(machine);
  const ProcessResult run = machine.run({""});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error, WINDOWS_BANNER + "MORVELIN: ?: No such device\r\n");
}

// The first character alone names the drive, in either case, in a word
// that holds no separator (one that does names a folder).
TEST(WineCommandLine, FirstCharacterOfTheArgumentNamesTheDrive) {
  TemporaryTree tree;
  tree.file("one", 1234);
  const WineMachine machine({{'M', tree.root()}});
  ASSERT_READY(machine);
  for (const char* argument : {"M:", "m:", "m", "MM", "Mx", "M:elsewhere"}) {
    const ProcessResult run = machine.run({argument});
    EXPECT_EQ(run.status, 0) << argument;
    EXPECT_EQ(run.standard_error, WINDOWS_BANNER) << argument;
    EXPECT_EQ(run.standard_output.rfind(windows_announcement('M'), 0), 0u) << argument << "\n" << run.standard_output;
    EXPECT_EQ(number_of(run.standard_output, "Disk space used"), "1,234") << argument;
  }
}

// With no argument the drive is the current directory's, wherever in the
// drive it is.
TEST(WineCommandLine, DefaultDriveHoldsTheCurrentDirectory) {
  TemporaryTree first;
  TemporaryTree second;
  first.file("a", 100);
  second.directory("sub").directory("sub/deeper").file("b", 200).file("sub/c", 300);
  const WineMachine machine({{'M', first.root()}, {'N', second.root()}});
  ASSERT_READY(machine);
  const struct {
    std::string directory;
    char letter;
    const char* used;
  } cases[] = {{first.root(), 'M', "100"}, {second.root(), 'N', "500"}, {second.path("sub/deeper"), 'N', "500"}};
  for (const auto& example : cases) {
    ProcessOptions options;
    options.directory = example.directory;
    const ProcessResult run = machine.run({}, options);
    EXPECT_EQ(run.status, 0) << example.directory;
    EXPECT_EQ(run.standard_output.rfind(windows_announcement(example.letter), 0), 0u) << example.directory;
    EXPECT_EQ(number_of(run.standard_output, "Disk space used"), example.used) << example.directory;
  }
}

// A report that cannot be written is no report: status 1 and the reason,
// after the banner.
TEST(WineCommandLine, ReportThatCannotBeWrittenIsAnError) {
  TemporaryTree tree;
  tree.file("a", 100);
  const WineMachine machine({{'M', tree.root()}});
  ASSERT_READY(machine);
  ProcessOptions options;
  std::vector<std::string> command = {"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh"};
  for (const std::string& word : bounded_command({WINE_PATH, MORVELIN_EXE_PATH, "M:"})) command.push_back(word);
  options.arguments = command;
  options.environment = machine.environment();
  const ProcessResult run = run_process(options);
  EXPECT_EQ(run.status, 1);
  const std::string message = WINDOWS_MESSAGE_PREFIX + "cannot write standard output: ";
  ASSERT_EQ(run.standard_error.rfind(WINDOWS_BANNER + message, 0), 0u) << run.standard_error;
  const std::string reason = run.standard_error.substr(WINDOWS_BANNER.size() + message.size());
  EXPECT_GT(reason.size(), 2u) << "a reason is given";
  EXPECT_EQ(reason.substr(reason.size() - 2), "\r\n");
}

}  // namespace
