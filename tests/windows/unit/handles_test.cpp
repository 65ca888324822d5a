#include <gtest/gtest.h>

#include "platform/handles.h"
#include "windows_test_support.h"

namespace {

// Only with both on the console is someone there to see the progress line;
// output to a file is redirected, wherever the input comes from.
TEST(StandardHandles, OutputToAFileIsRedirected) {
  TemporaryFolder folder;
  RedirectedStandardStreams streams(folder);
  uint8_t input = 0xFF;
  uint8_t output = 0xFF;
  read_standard_handle_entries(&input, &output);
  EXPECT_NE(input, output);
  EXPECT_NE(input, 0xFF);
  EXPECT_NE(output, 0xFF);

  // Input from the same file as the output is still no console.
  const HANDLE saved_input = GetStdHandle(STD_INPUT_HANDLE);
  SetStdHandle(STD_INPUT_HANDLE, GetStdHandle(STD_OUTPUT_HANDLE));
  read_standard_handle_entries(&input, &output);
  SetStdHandle(STD_INPUT_HANDLE, saved_input);
  EXPECT_NE(input, output);
}

}  // namespace
