# MORVELIN.EXE, the 64-bit Windows console program, in a build configured
# with cmake/x86_64-w64-mingw32.cmake (the native build makes one in
# windows/: cmake/windows_build.cmake).
morvelin_core(morvelin_core_windows platform/windows)
# The platform apart from the program's entry, for its tests too.
add_library(morvelin_platform_windows OBJECT
  ${MORVELIN_PLATFORM_ALL_SOURCES}
  ${MORVELIN_PLATFORM_HOSTED_SOURCES}
  ${MORVELIN_PLATFORM_HOST_PROGRAM_SOURCES}
  ${MORVELIN_PLATFORM_HOSTED_CONSOLE_SOURCES}
  platform/windows/address_wait.cpp
  platform/windows/console_cells.cpp
  platform/windows/country.cpp
  platform/windows/directory_words.cpp
  platform/windows/disk.cpp
  platform/windows/document_origin.cpp
  platform/windows/drive.cpp
  platform/windows/find.cpp
  platform/windows/folder_drive.cpp
  platform/windows/handles.cpp
  platform/windows/help.cpp
  ${MORVELIN_PLATFORM_DOS_WINDOWS_SOURCES}
  platform/windows/host_errors.cpp
  platform/windows/output.cpp
  platform/windows/progress_line_surface.cpp
  platform/windows/text_conversion.cpp
)
target_include_directories(morvelin_platform_windows PUBLIC platform/windows)
target_include_directories(morvelin_platform_windows SYSTEM PUBLIC ${MORVELIN_NLOHMANN_JSON_INCLUDE})
# A lock sleeps with WaitOnAddress.
target_link_libraries(morvelin_platform_windows PUBLIC synchronization)
add_executable(morvelin_exe $<TARGET_OBJECTS:morvelin_core_windows> platform/windows/main.cpp)
target_link_libraries(morvelin_exe PRIVATE morvelin_platform_windows)
# wmain takes the arguments in UTF-16. The walk runs on the main thread,
# two path buffers and a find record deep per directory level: 4096-byte
# paths go some 2,000 levels deep, about 18 MB, so 32 MB are reserved
# (committed only as the walk goes down).
target_link_options(morvelin_exe PRIVATE -municode -Wl,--stack,33554432)
# The one file a user downloads: without its debugging sections it is a
# ninth of the size (some 260K). A Debug build keeps them.
target_link_options(morvelin_exe PRIVATE $<$<NOT:$<CONFIG:Debug>>:-s>)
# MORVELIN.EXE is MORVELIN.COM under DOS as well: a PE file begins with a
# DOS program, its stub, which the native build's pe-dos-stub makes of
# MORVELIN.COM after the link. The headers, stub included, must end below
# the first section, which a 64K section alignment puts above them (the
# stub is some 23K). Without a native build the program is Windows' alone.
set(MORVELIN_NATIVE_BUILD "" CACHE PATH
    "A native build of this source, whose MORVELIN.COM and pe-dos-stub make MORVELIN.EXE's DOS program")
if(MORVELIN_NATIVE_BUILD)
  set(dos_program ${MORVELIN_NATIVE_BUILD}/MORVELIN.COM)
  set(stub_tool ${MORVELIN_NATIVE_BUILD}/pe-dos-stub)
  set(dual_program ${PROJECT_BINARY_DIR}/MORVELIN.EXE)
  set_target_properties(morvelin_exe PROPERTIES OUTPUT_NAME MORVELIN-WINDOWS-ONLY SUFFIX .EXE)
  target_link_options(morvelin_exe PRIVATE -Wl,--section-alignment=0x10000)
  add_custom_command(OUTPUT ${dual_program}
    COMMAND ${stub_tool} $<TARGET_FILE:morvelin_exe> ${dos_program} ${dual_program}
    DEPENDS morvelin_exe ${dos_program} ${stub_tool}
    COMMENT "Joining MORVELIN.COM and the Windows program into MORVELIN.EXE")
  add_custom_target(morvelin_dual_exe ALL DEPENDS ${dual_program})
else()
  message(STATUS "No MORVELIN_NATIVE_BUILD: MORVELIN.EXE runs under Windows alone, with no DOS program in it")
  set_target_properties(morvelin_exe PROPERTIES OUTPUT_NAME MORVELIN SUFFIX .EXE)
endif()
