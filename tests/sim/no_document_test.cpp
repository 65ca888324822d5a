// The DOS form of the command line, as the simulated machine runs it: DOS
// writes no document for scripts, so /J is an unknown switch there, as any
// other, while the Windows program takes it.

#include <gtest/gtest.h>

#include "../support/sim_process.h"

namespace {

TEST(MorvelinSimDocument, SlashJIsAnUnknownSwitch) {
  const std::string machine = "drive C 4 512 100 200\nfile C:\\A.TXT 10\n";
  for (const char* word : {"/J", "/j"}) {
    const SimRun run = run_morvelin_sim(machine, {"C:", word});
    EXPECT_EQ(run.status, 1) << word;
    EXPECT_EQ(run.standard_output, "") << word;
    EXPECT_NE(run.standard_error.find(std::string("\n") + word + ": Unknown switch\n"), std::string::npos)
        << run.standard_error;
  }
}

}  // namespace
