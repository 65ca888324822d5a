# MORVELIN.EXE from the native build, for its tests: a Windows build of its
# own in windows/, configured with cmake/x86_64-w64-mingw32.cmake (whose
# rules are cmake/windows.cmake), with its platform's unit tests, which its
# ctest runs under wine; the native tests run the program under wine too
# (tests/CMakeLists.txt). With MORVELIN.COM built here, the Windows build
# makes it MORVELIN.EXE's DOS program, through this build's pe-dos-stub. The
# sanitizing and fuzzing builds would only run the same unsanitized program
# again, and a cross build has no wine to run it in.
find_program(MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(WINE wine)
find_program(WINESERVER wineserver)
set(MORVELIN_WINE_PACKAGES "g++-mingw-w64-x86-64 wine64 wine tmux")
if(NOT MORVELIN_TESTS)
  # Without the tests there is nothing to run it.
elseif(CMAKE_CROSSCOMPILING)
  message(STATUS "A cross build: MORVELIN.EXE is tested by the native one")
elseif(MORVELIN_SANITIZE OR MORVELIN_THREAD_SANITIZE OR MORVELIN_FUZZ)
  message(STATUS "A sanitizing or fuzzing build: MORVELIN.EXE is tested by the ordinary one")
elseif(MINGW_CXX AND WINE AND WINESERVER)
  include(ExternalProject)
  set(MORVELIN_WINDOWS_BUILD ${PROJECT_BINARY_DIR}/windows)
  set(native_build_argument)
  if(TARGET morvelin_com)
    set(native_build_argument -DMORVELIN_NATIVE_BUILD=${PROJECT_BINARY_DIR})
  endif()
  ExternalProject_Add(morvelin_windows
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${MORVELIN_WINDOWS_BUILD}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/x86_64-w64-mingw32.cmake -DMORVELIN_TESTS=ON
               -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} ${native_build_argument}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  if(TARGET morvelin_com)
    add_dependencies(morvelin_windows morvelin_com pe-dos-stub)
  elseif(DEFINED ENV{CI})
    message(FATAL_ERROR "CI must build MORVELIN.EXE with MORVELIN.COM for its DOS program: install g++-12-multilib")
  endif()
elseif(DEFINED ENV{CI})
  message(FATAL_ERROR "CI must test MORVELIN.EXE under wine: install ${MORVELIN_WINE_PACKAGES}")
else()
  message(WARNING "MORVELIN.EXE is not tested: no x86_64-w64-mingw32-g++-posix or wine (Debian: ${MORVELIN_WINE_PACKAGES})")
endif()
