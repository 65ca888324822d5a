// MORVELIN.EXE's report redirected: into a file and into a pipe from the
// host, and into a file by cmd's own redirection. With no console the text
// is in the OEM code page (437: ± is F1h) with CR LF line ends, so that it
// is byte for byte what MORVELIN.COM writes, and what the simulated
// machine does.

#include <gtest/gtest.h>

#include <string>

#include "../../support/requirement.h"
#include "../../support/run_process.h"
#include "../../support/sim_process.h"
#include "../../support/temporary_tree.h"
#include "../../support/text_lines.h"
#include "host_forms.h"
#include "wine_machine.h"
#include "wine_view.h"

namespace {

TEST(WineOutput, RedirectedReportIsInTheOemCodePageWithCrLfWhereverItGoes) {
  REQUIRE_OWN_FILESYSTEM();
  TemporaryTree tree(true);
  tree.directory("sub").file("a.txt", 100).file("b.bin", 2000).file("sub/c.dat", 30000);
  const std::string description = sim_drive_line(tree.root(), 'M') + "redirected 1\n" + sim_entries(tree.root(), 'M');
  const WineMachine machine({{'M', tree.root()}});
  ASSERT_READY(machine);

  const ProcessResult into_file = machine.run({"M:"});
  ProcessOptions pipe;
  pipe.output_to_pipe = true;
  const ProcessResult into_pipe = machine.run({"M:"}, pipe);
  // On C:, not on the drive the report is of: the file is made before the
  // walk.
  const ProcessResult by_cmd =
      machine.run_wine({"cmd", "/c", WineMachine::program_windows_path(), "M:", ">", "C:\\REPORT.TXT"});
  const std::string cmd_file = read_file(machine.drive_c() + "/REPORT.TXT");

  const SimRun sim = run_morvelin_sim(description);
  ASSERT_EQ(sim.status, 0) << sim.standard_error;
  const std::string expected = output_in_windows_form(sim.standard_output);
  EXPECT_EQ(into_file.status, 0);
  EXPECT_EQ(into_pipe.status, 0);
  EXPECT_EQ(by_cmd.status, 0) << by_cmd.standard_error;
  EXPECT_EQ(into_file.standard_output, expected);
  EXPECT_EQ(into_pipe.standard_output, expected);
  EXPECT_EQ(cmd_file, expected);

  // What the comparison takes for granted, said outright.
  EXPECT_NE(into_file.standard_output.find("\xF1"), std::string::npos) << "± as code page 437's F1h";
  EXPECT_EQ(into_file.standard_output.find("\xC2\xB1"), std::string::npos) << "no UTF-8";
  size_t line_ends = 0;
  for (size_t at = 0; (at = into_file.standard_output.find('\n', at)) != std::string::npos; ++at, ++line_ends) {
    EXPECT_TRUE(at > 0 && into_file.standard_output[at - 1] == '\r') << "a bare LF at " << at;
  }
  EXPECT_GT(line_ends, 20u);
}

}  // namespace
