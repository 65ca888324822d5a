# The tests of platform/hosted/, the code the Linux and Windows programs
# share: each host's unit test program builds them in, so that they run on
# both.
set(MORVELIN_HOSTED_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/help_option_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_line_display_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/safe_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utf8_test.cpp
)
