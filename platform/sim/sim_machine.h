// The simulated DOS machine: drives with their trees, the answers of the
// DOS services, injected failures, and the screen. Tests and morvelin-sim
// describe a machine, run the system on it and read back what it wrote.
#ifndef MORVELIN_PLATFORM_SIM_SIM_MACHINE_H
#define MORVELIN_PLATFORM_SIM_SIM_MACHINE_H

#include <stdint.h>

#include <string>
#include <vector>

#include "../all/text_window.h"
#include "sim_screen.h"

enum : uint16_t { SIM_DRIVE_COUNT = 26 };

struct SimEntry {
  std::string name;  // empty for a root
  uint8_t attribute;
  uint32_t size;
  std::vector<uint32_t> children;  // indices into SimMachine::entries, in search order
  bool is_root;
  // Injected failures of the searches of this directory.
  bool find_first_fails;
  uint16_t find_first_code;
  bool find_next_fails;
  uint32_t find_next_after;  // entries delivered before find next fails
  uint16_t find_next_code;
};

struct SimDrive {
  bool present;
  uint32_t root;  // index into SimMachine::entries
  bool free_space_answered;
  uint16_t sectors_per_cluster;
  uint16_t bytes_per_sector;
  uint16_t available_clusters;
  uint16_t total_clusters;
};

struct SimMachine {
  std::vector<SimEntry> entries;
  SimDrive drives[SIM_DRIVE_COUNT];
  uint8_t default_drive;
  bool country_fails;
  char thousands_separator;
  char decimal_separator;
  bool redirected;
  bool dots_in_root;  // as DOSBox's DOS lists a mounted directory
  bool heap_limited;
  uint64_t heap_blocks_left;
  std::string argument0;

  // What the program wrote, byte for byte.
  std::string standard_output;
  std::string standard_error;
  bool echo_to_process;  // also pass the streams on to this process's own

  SimScreen screen;
  TextWindow window;

  // When set, the cursor row's text after every console write.
  bool record_console;
  std::vector<std::string> console_history;
};

SimMachine& sim_machine();

// An empty machine: no drives, the US separators, the console at the top
// left of a blank screen, argument 0 C:\MORVELIN.COM.
void sim_reset();

// Index of the directory at `path` (such as C:\ or C:\DOS), or -1.
int64_t sim_find_directory(const std::string& path);

#endif
