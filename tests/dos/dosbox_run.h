// Runs DOS programs under DOSBox, headless, on a host directory mounted as
// drive C: with a fixed free-space answer.
#ifndef MORVELIN_TESTS_DOS_DOSBOX_RUN_H
#define MORVELIN_TESTS_DOS_DOSBOX_RUN_H

#include <string>
#include <vector>

struct DosboxSetup {
  std::string drive_root;       // the host directory that becomes C:
  std::string free_space;       // DOSBox's -size: bytes per sector, sectors per cluster, total and free clusters
  std::vector<std::string> commands;  // batch lines, run from C: with the tools and the programs on T:
  std::vector<std::string> copies;    // "NAME.COM" copies of MORVELIN.COM on T:
  std::string copies_of = MORVELIN_COM_PATH;  // or of this program file
};

struct DosboxResult {
  std::vector<int> statuses;    // the exit status after each command
  std::vector<std::string> screen;  // the 25 rows at the end, right-trimmed (when a command dumped it)
  std::string tools;            // the T: directory, to read what the commands wrote
  bool ran = false;
};

// Each command is followed by a record of its exit status; `T:\SCRDUMP.COM
// T:\SCREEN.BIN` as a command keeps the screen (`T:\GRAPHIC.COM
// T:\SCREEN.BIN` a graphics screen, after `T:\GRAPHIC.COM` switched to it).
DosboxResult run_dosbox(const DosboxSetup& setup);

std::string read_tool_file(const DosboxResult& result, const std::string& name);


// The "dir" and "file" lines that describe the host directory `root` to the
// simulated machine as its C:, a parent before its children.
std::string sim_entries_of_drive_c(const std::string& root);

// DOSBox's -size takes bytes per sector, sectors per cluster, total and free
// clusters; the simulated drive takes sectors per cluster, bytes per sector,
// free and total clusters.
struct FreeSpace {
  int bytes_per_sector;
  int sectors_per_cluster;
  int total_clusters;
  int free_clusters;
  std::string for_dosbox() const;
  std::string for_sim() const;
};

const FreeSpace TEN_THOUSAND_FREE = {512, 4, 20000, 10000};

// The simulated machine for the host directory `root` as DOSBox mounts it
// for C:, with `space`: DOSBox lists "." and ".." in the root of a mounted
// directory too. `more` goes before the entries.
std::string sim_machine_for(const std::string& root, const FreeSpace& space, const std::string& more = "");

// Removes the T: directory.
void forget(const DosboxResult& result);

#endif
