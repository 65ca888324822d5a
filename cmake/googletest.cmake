# GoogleTest for a build with the tests: the system's, or, in a cross build,
# one built from Debian's sources for the target. GTest_FOUND says which.
find_package(GTest)
# A cross build finds no GoogleTest of the target's own (Debian's libgtest-dev
# is the build host's), so it builds one from Debian's googletest sources.
set(MORVELIN_GTEST_SOURCE_DIR /usr/src/googletest/googletest CACHE PATH
  "GoogleTest's sources, built for the target in a cross build")
if(NOT GTest_FOUND AND CMAKE_CROSSCOMPILING AND EXISTS ${MORVELIN_GTEST_SOURCE_DIR}/CMakeLists.txt)
  add_subdirectory(${MORVELIN_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(library gtest gtest_main)
    if(NOT TARGET GTest::${library})
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endforeach()
  set(GTest_FOUND TRUE)
endif()
if(NOT GTest_FOUND)
  if(DEFINED ENV{CI})
    message(FATAL_ERROR "CI runs the tests: install GoogleTest (Debian: libgtest-dev; for a cross build, googletest)")
  endif()
  message(WARNING "The tests are not built: no GoogleTest (Debian: libgtest-dev)")
endif()
include(GoogleTest)
