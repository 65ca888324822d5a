// morvelin: the program on a Linux host, where a drive is a mounted
// filesystem (or a directory that MORVELIN_DRIVES names).

#include <unistd.h>

#include "host_program.h"

int main(int argc, char** argv) {
  prepare_host_process(isatty(STDOUT_FILENO));
  return run_host_program(argc, argv);
}
