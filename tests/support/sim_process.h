// Runs morvelin-sim as a process on a machine description.
#ifndef MORVELIN_TESTS_SUPPORT_SIM_PROCESS_H
#define MORVELIN_TESTS_SUPPORT_SIM_PROCESS_H

#include <string>
#include <vector>

struct SimRun {
  std::string standard_output;
  std::string standard_error;
  std::vector<std::string> screen;  // the 25 rows, right-trimmed
  int status;                       // exit status, or -1 when it did not exit
};

// The worked example's drive: five files of 100 to 1,500 bytes, one of them
// in C:\DOS, 4 sectors of 512 bytes a cluster and 10,000 clusters free.
const std::string FIVE_FILES =
    "drive C 4 512 10000 20000\n"
    "dir C:\\DOS\n"
    "file C:\\COMMAND.COM 100\n"
    "file C:\\IO.SYS 200\n"
    "file C:\\DOS\\ANSI.SYS 300\n"
    "file C:\\CONFIG.SYS 400\n"
    "file C:\\AUTOEXEC.BAT 1500\n";

SimRun run_morvelin_sim(const std::string& description, const std::vector<std::string>& arguments = {});

#endif
