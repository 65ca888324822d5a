# The simulated DOS machine.
morvelin_core(morvelin_core_sim platform/sim)
add_library(morvelin_platform_sim OBJECT
  ${MORVELIN_PLATFORM_ALL_SOURCES}
  ${MORVELIN_PLATFORM_DOS_LIKE_SOURCES}
  ${MORVELIN_PLATFORM_HOSTED_SOURCES}
  platform/sim/console.cpp
  platform/sim/country.cpp
  platform/sim/disk.cpp
  platform/sim/drive.cpp
  platform/sim/find.cpp
  platform/sim/handles.cpp
  platform/sim/heap.cpp
  platform/sim/output.cpp
  platform/sim/sim_description.cpp
  platform/sim/sim_machine.cpp
  platform/sim/sim_screen.cpp
)
target_include_directories(morvelin_platform_sim PUBLIC platform/sim)

add_executable(morvelin-sim platform/sim/sim_main.cpp
  $<TARGET_OBJECTS:morvelin_core_sim> $<TARGET_OBJECTS:morvelin_platform_sim>)
target_include_directories(morvelin-sim PRIVATE platform/sim)
