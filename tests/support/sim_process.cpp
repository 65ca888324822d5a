/*
 * Runs the simulator on a description passed through a temporary file and gathers its output and
 * exit status, with the screen coming back through a second file; the environment names both.
 */
#include "sim_process.h"

#include <unistd.h>

#include <fstream>

#include "run_process.h"
#include "text_lines.h"

SimRun run_morvelin_sim(const std::string& description, const std::vector<std::string>& arguments) {
  const std::string description_path = temporary_path("machine");
  const std::string screen_path = temporary_path("screen");
  // The unnamed stream closes at the end of this statement, so the description is written out
  // before the child starts.
  std::ofstream(description_path, std::ios::binary) << description;

  ProcessOptions options;
  options.arguments = built_program_command(MORVELIN_SIM_PATH);
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  options.environment = {"MORVELIN_SIM=" + description_path, "MORVELIN_SIM_SCREEN=" + screen_path};
  const ProcessResult result = run_process(options);

  SimRun run{result.standard_output, result.standard_error, lines_of(read_file(screen_path)), result.status};
  unlink(description_path.c_str());
  unlink(screen_path.c_str());
  return run;
}
