#include "platform/dos_like/dos_error_map.h"

#include <gtest/gtest.h>


#include "platform/errors.h"
#include "tests/support/dos_error_table.h"

namespace {

TEST(DosErrorMap, EveryCodeMapsAsTheTableSays) {
  for (int code = 0; code <= 0xFFFF; ++code) {
    const DosErrorRow expected = dos_error_for(code);
    ASSERT_EQ(error_number_from_dos_code((uint16_t)code), expected.number) << "DOS code " << code;
    ASSERT_STREQ(error_message_text(error_number_from_dos_code((uint16_t)code)), expected.message) << code;
  }
}

TEST(ErrorText, MessagesOfTheErrorNumbers) {
  const struct {
    int16_t number;
    const char* text;
  } cases[] = {
      {-1, "Unknown error"},          {0, "Error 0"},          {1, "Unknown error"},
      {2, "No such file or directory"}, {4, "Too many open files"}, {5, "Permission denied"},
      {6, "Bad file number"},         {8, "Not enough memory"}, {15, "No such device"},
      {17, "Not same device"},        {19, "Invalid argument"}, {20, "Arg list too big"},
      {21, "Exec format error"},      {22, "Cross-device link"}, {35, "File already exists"},
      {36, "Unknown error"},          {37, "Unknown error"},    {-300, "Unknown error"},
      {ERROR_PATH_TOO_LONG, "Path too long"}, {ERROR_FILESYSTEM_LOOP, "File system loop detected"},
      {99, "Unknown error"},          {102, "Unknown error"},   {256 + 2, "Unknown error"},
  };
  for (const auto& example : cases) EXPECT_STREQ(error_message_text(example.number), example.text) << example.number;
}

}  // namespace
