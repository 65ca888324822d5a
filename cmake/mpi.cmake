# morvelin-mpi: the Linux host's program with the drive walked by every
# process of an MPI job (platform/mpi/). Built where MPI is found (Debian:
# libopenmpi-dev); not in a cross build, nor where the code is instrumented
# (the sanitizers, the fuzzers), whose checks would be of MPI's own code.
if(CMAKE_CROSSCOMPILING)
  message(STATUS "A cross build: morvelin-mpi is built by the native one")
  return()
endif()
if(MORVELIN_SANITIZERS OR MORVELIN_FUZZ)
  message(STATUS "An instrumented build: morvelin-mpi is built by the ordinary one")
  return()
endif()
find_package(MPI COMPONENTS CXX QUIET)
if(NOT MPI_CXX_FOUND)
  message(STATUS "No MPI: morvelin-mpi is not built (Debian: libopenmpi-dev)")
  return()
endif()

# The core, with the drive walked the platform's way, and the sources that
# name the program, against platform/mpi/platform_config.h.
morvelin_core(morvelin_core_mpi platform/mpi)
add_library(morvelin_platform_mpi_named OBJECT ${MORVELIN_PLATFORM_LINUX_NAMED_SOURCES})
target_include_directories(morvelin_platform_mpi_named PRIVATE platform/mpi platform/linux)
add_executable(morvelin-mpi
  platform/mpi/directory_steps.cpp
  platform/mpi/handles.cpp
  platform/mpi/launcher_streams.cpp
  platform/mpi/link_owners.cpp
  platform/mpi/mailbox.cpp
  platform/mpi/main.cpp
  platform/mpi/progress_reports.cpp
  platform/mpi/rank_walk.cpp
  platform/mpi/stealing.cpp
  platform/mpi/termination.cpp
  platform/mpi/test_seams.cpp
  platform/mpi/unread_notes.cpp
  platform/mpi/walk_elsewhere.cpp
  platform/mpi/walk_reduction.cpp
  platform/mpi/walk_start.cpp
  platform/mpi/work_item.cpp
  platform/mpi/work_queue.cpp
  $<TARGET_OBJECTS:morvelin_core_mpi> ${MORVELIN_LINUX_HOST_OBJECTS} $<TARGET_OBJECTS:morvelin_platform_mpi_named>)
target_include_directories(morvelin-mpi PRIVATE platform/mpi platform/linux)
target_link_libraries(morvelin-mpi PRIVATE MPI::MPI_CXX Threads::Threads)
# Built with the tests, a test may end one of its processes mid-walk, or
# have each tell its share of the work (test_seams.h).
target_compile_definitions(morvelin-mpi PRIVATE MORVELIN_TEST_SEAMS=$<BOOL:${MORVELIN_TESTS}>)
set(MORVELIN_MPI_PROGRAM $<TARGET_FILE:morvelin-mpi>)
