#include "sim_machine.h"

#include <string.h>

SimMachine& sim_machine() {
  // Built on first use, so that start-up routines may reach it in any order.
  static SimMachine machine;
  return machine;
}

void sim_reset() {
  SimMachine& machine = sim_machine();
  machine.entries.clear();
  for (SimDrive& drive : machine.drives) drive = SimDrive{};
  machine.default_drive = 0;
  machine.country_fails = false;
  machine.thousands_separator = ',';
  machine.decimal_separator = '.';
  machine.redirected = false;
  machine.dots_in_root = false;
  machine.heap_limited = false;
  machine.heap_blocks_left = 0;
  machine.argument0 = "C:\\MORVELIN.COM";
  machine.standard_output.clear();
  machine.standard_error.clear();
  machine.echo_to_process = false;
  sim_screen_clear(&machine.screen);
  machine.window = TextWindow{SIM_SCREEN_COLUMNS, SIM_SCREEN_ROWS, 0, 0, sim_screen_surface(&machine.screen)};
  machine.record_console = false;
  machine.console_history.clear();
}

static char upper(char character) {
  return character >= 'a' && character <= 'z' ? (char)(character - ('a' - 'A')) : character;
}

static bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

int64_t sim_find_directory(const std::string& path) {
  const SimMachine& machine = sim_machine();
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return -1;
  const int drive = upper(path[0]) - 'A';
  if (drive < 0 || drive >= SIM_DRIVE_COUNT || !machine.drives[drive].present) return -1;

  uint32_t current = machine.drives[drive].root;
  size_t start = 3;
  while (start < path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    const std::string component = path.substr(start, end - start);
    if (component.empty()) return -1;
    int64_t found = -1;
    for (uint32_t child : machine.entries[current].children) {
      const SimEntry& entry = machine.entries[child];
      if ((entry.attribute & 0x10) && same_name(entry.name, component)) {
        found = child;
        break;
      }
    }
    if (found < 0) return -1;
    current = (uint32_t)found;
    start = end + 1;
  }
  return current;
}
