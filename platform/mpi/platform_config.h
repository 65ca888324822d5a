// morvelin-mpi: the Linux host's definitions, with the program's own name,
// and a drive walked by many processes together (walk.h) rather than by
// the core's walk.
#ifndef MORVELIN_PLATFORM_MPI_PLATFORM_CONFIG_H
#define MORVELIN_PLATFORM_MPI_PLATFORM_CONFIG_H

#define HOST_PROGRAM_NAME "morvelin-mpi"
#define PLATFORM_MESSAGE_PREFIX "morvelin-mpi: "
#define PLATFORM_WALKS_ELSEWHERE 1

#include "../linux/platform_config.h"

#endif
