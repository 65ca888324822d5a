#include "run_mpi.h"

#include "../support/run_morvelin.h"
#include "../support/text_lines.h"

ProcessResult run_morvelin_mpi(int processes, const std::string& root, const std::vector<std::string>& words,
                               ProcessOptions options) {
  options.arguments = {MPIRUN_PATH, "--oversubscribe", "-np", std::to_string(processes), MORVELIN_MPI_PATH};
  options.arguments.insert(options.arguments.end(), words.begin(), words.end());
  options.environment.insert(options.environment.begin(),
                             {MORVELIN_TEST_LOCALE, "OMPI_ALLOW_RUN_AS_ROOT=1", "OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1",
                              "MORVELIN_DRIVES=C=" + root});
  options.time_limit_seconds = MORVELIN_TIME_LIMIT_SECONDS;
  return run_process(options);
}

ProcessResult run_linux_morvelin(const std::string& root, const std::vector<std::string>& words,
                                 ProcessOptions options) {
  return run_morvelin_on(root, words, std::move(options));
}

std::vector<std::string> left_out_lines(const std::string& standard_error) {
  std::vector<std::string> found;
  for (const std::string& line : lines_of(standard_error)) {
    for (const std::string prefix : {"morvelin: Left out: ", "morvelin-mpi: Left out: "}) {
      if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
    }
  }
  return found;
}
