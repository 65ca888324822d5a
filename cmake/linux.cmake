# The Linux host. The reading of drive lists stands alone, for its fuzzer.
morvelin_core(morvelin_core_linux platform/linux)
add_library(morvelin_drive_table OBJECT platform/linux/drive_table.cpp)
add_library(morvelin_platform_linux OBJECT
  ${MORVELIN_PLATFORM_ALL_SOURCES}
  ${MORVELIN_PLATFORM_HOSTED_SOURCES}
  ${MORVELIN_PLATFORM_HOSTED_CONSOLE_SOURCES}
  platform/linux/address_space.cpp
  platform/linux/address_wait.cpp
  platform/linux/country.cpp
  platform/linux/default_drive.cpp
  platform/linux/directory_cursor.cpp
  platform/linux/directory_listing.cpp
  platform/linux/disk.cpp
  platform/linux/document_origin.cpp
  platform/linux/drive.cpp
  platform/linux/drive_boundary.cpp
  platform/linux/drive_of_directory.cpp
  platform/linux/find.cpp
  platform/linux/open_by_components.cpp
  ${MORVELIN_PLATFORM_HOST_PROGRAM_SOURCES}
  platform/linux/host_drives.cpp
  platform/linux/host_errors.cpp
  platform/linux/interruptions.cpp
  platform/linux/locale_separators.cpp
  platform/linux/mount_table.cpp
  platform/linux/output.cpp
  platform/linux/process_limits.cpp
  platform/linux/progress_line_surface.cpp
  platform/linux/read_ahead.cpp
  platform/linux/read_ahead_budget.cpp
  platform/linux/walk_order.cpp
  platform/linux/walk_thread.cpp
)
target_include_directories(morvelin_platform_linux PUBLIC platform/linux)
target_include_directories(morvelin_platform_linux SYSTEM PUBLIC ${MORVELIN_NLOHMANN_JSON_INCLUDE})
# Worker threads read directories ahead of the walk; OFF keeps the walk's
# own reading alone, for comparison.
option(MORVELIN_READ_AHEAD "Read directories ahead of the walk on worker threads" ON)
target_compile_definitions(morvelin_platform_linux PRIVATE MORVELIN_READ_AHEAD=$<BOOL:${MORVELIN_READ_AHEAD}>)
# Built with the tests, the program takes its number of workers from
# MORVELIN_TEST_WORKERS, so that every machine runs the walk with none, one
# and several, whatever its processors.
target_compile_definitions(morvelin_platform_linux PRIVATE MORVELIN_WORKERS_FROM_ENVIRONMENT=$<BOOL:${MORVELIN_TESTS}>)
# And with MORVELIN_TEST_NO_MOUNT_IDS=1 it looks files up as on a kernel
# before 5.8, which tells no mount IDs: its rules for one are tested on any.
target_compile_definitions(morvelin_platform_linux PRIVATE MORVELIN_MOUNT_IDS_FROM_ENVIRONMENT=$<BOOL:${MORVELIN_TESTS}>)
find_package(Threads REQUIRED)

# What names the program in its messages (its prefix, its name in a hint),
# compiled for each program on this host against its own platform_config.h:
# morvelin's here, morvelin-mpi's in cmake/mpi.cmake.
set(MORVELIN_PLATFORM_LINUX_NAMED_SOURCES
  platform/linux/directory_words.cpp
  platform/linux/help.cpp
  platform/linux/host_program.cpp
  platform/linux/walk_shortage.cpp
)
add_library(morvelin_platform_linux_named OBJECT ${MORVELIN_PLATFORM_LINUX_NAMED_SOURCES})
target_include_directories(morvelin_platform_linux_named PRIVATE platform/linux)
# The platform objects every program on this host links: all but its core,
# its named sources and its own reading of the standard handles.
set(MORVELIN_LINUX_HOST_OBJECTS $<TARGET_OBJECTS:morvelin_platform_linux> $<TARGET_OBJECTS:morvelin_drive_table>)
set(MORVELIN_LINUX_OBJECTS
  $<TARGET_OBJECTS:morvelin_core_linux> ${MORVELIN_LINUX_HOST_OBJECTS}
  $<TARGET_OBJECTS:morvelin_platform_linux_named> $<TARGET_OBJECTS:morvelin_platform_linux_handles>)
add_library(morvelin_platform_linux_handles OBJECT platform/linux/handles.cpp)
add_executable(morvelin platform/linux/main.cpp ${MORVELIN_LINUX_OBJECTS})
target_include_directories(morvelin PRIVATE platform/linux)
target_link_libraries(morvelin PRIVATE Threads::Threads)

include(GNUInstallDirs)
install(TARGETS morvelin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(doc/morvelin.1.in ${PROJECT_BINARY_DIR}/doc/morvelin.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/doc/morvelin.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
