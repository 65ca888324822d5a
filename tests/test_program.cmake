# GoogleTest, and the function that makes each test program.
include(${PROJECT_SOURCE_DIR}/cmake/googletest.cmake)

# A test program: the sources after its name, built against the source
# tree's root (the tests include "platform/...", "tests/support/...") and
# with the version that the texts the tests expect carry, linked with
# GoogleTest and its main. Each program says how its tests are found.
function(morvelin_test_program name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE ${MORVELIN_VERSION_DEFINITION})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
endfunction()
