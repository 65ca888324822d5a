// morvelin-mpi started by mpirun with a number of processes, and morvelin
// on the same tree, as the MPI tests compare them.
#ifndef MORVELIN_TESTS_MPI_RUN_MPI_H
#define MORVELIN_TESTS_MPI_RUN_MPI_H

#include <string>
#include <vector>

#include "../support/run_process.h"

// The process counts every comparison runs with.
const std::vector<int> PROCESS_COUNTS = {1, 2, 3, 4, 8};

// `mpirun -np processes morvelin-mpi words...`, MORVELIN_DRIVES naming
// `root` as drive C:, in the tests' locale and within their time limit; as
// root, which Open MPI asks to be told of.
ProcessResult run_morvelin_mpi(int processes, const std::string& root, const std::vector<std::string>& words,
                               ProcessOptions options = {});

// morvelin, as run_morvelin_on runs it.
ProcessResult run_linux_morvelin(const std::string& root, const std::vector<std::string>& words,
                                 ProcessOptions options = {});

// The "Left out:" lines of standard error, without the program's prefix.
std::vector<std::string> left_out_lines(const std::string& standard_error);

#endif
