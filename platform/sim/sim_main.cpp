// morvelin-sim: the whole program on a simulated DOS machine, described by
// the file that MORVELIN_SIM names. Standard output and standard error carry
// the program's bytes; the exit status is the program's; MORVELIN_SIM_SCREEN,
// when set, names a file that receives the final screen.

#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../platform/entry.h"
#include "../hosted/startup.h"
#include "sim_description.h"
#include "sim_machine.h"

// Apart from every status the program itself ends with.
static const int DESCRIPTION_FAULT = 3;

static bool read_file(const char* path, std::string* text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream content;
  content << file.rdbuf();
  *text = content.str();
  return true;
}

static void write_screen(const char* path) {
  FILE* file = fopen(path, "wb");
  if (file == nullptr) {
    fprintf(stderr, "morvelin-sim: cannot write the screen to %s\n", path);
    return;
  }
  for (uint16_t row = 0; row < SIM_SCREEN_ROWS; ++row) {
    fprintf(file, "%s\n", sim_screen_row(sim_machine().screen, row).c_str());
  }
  fclose(file);
}

int main(int argc, char** argv) {
  const char* description_path = getenv("MORVELIN_SIM");
  if (description_path == nullptr || *description_path == '\0') {
    fprintf(stderr, "morvelin-sim: MORVELIN_SIM must name a machine description\n");
    return DESCRIPTION_FAULT;
  }
  std::string description;
  if (!read_file(description_path, &description)) {
    fprintf(stderr, "morvelin-sim: cannot read %s\n", description_path);
    return DESCRIPTION_FAULT;
  }
  std::string fault;
  if (!sim_load_description(description, &fault)) {
    fprintf(stderr, "morvelin-sim: %s: %s\n", description_path, fault.c_str());
    return DESCRIPTION_FAULT;
  }
  sim_machine().echo_to_process = true;

  run_startup_routines();

  std::vector<std::string> words(1, sim_machine().argument0);
  for (int i = 1; i < argc; ++i) words.push_back(argv[i]);
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(&word[0]);
  arguments.push_back(nullptr);

  const int16_t status = morvelin_main((int16_t)words.size(), arguments.data());

  fflush(stdout);
  fflush(stderr);
  if (const char* screen_path = getenv("MORVELIN_SIM_SCREEN")) write_screen(screen_path);
  return status & 0xFF;
}
