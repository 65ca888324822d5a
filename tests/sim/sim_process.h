// Runs morvelin-sim as a process on a machine description.
#ifndef MORVELIN_TESTS_SIM_SIM_PROCESS_H
#define MORVELIN_TESTS_SIM_SIM_PROCESS_H

#include <string>
#include <vector>

struct SimRun {
  std::string standard_output;
  std::string standard_error;
  std::vector<std::string> screen;  // the 25 rows, right-trimmed
  int status;                       // exit status, or -1 when it did not exit
};

SimRun run_morvelin_sim(const std::string& description, const std::vector<std::string>& arguments = {});

#endif
