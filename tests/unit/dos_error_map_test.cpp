#include "platform/common/dos_error_map.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/errors.h"

namespace {

TEST(DosErrorMap, EveryCodeMapsAsTheTableSays) {
  // The codes of each error number; every code not listed is -1, and codes
  // above 88 count as 87.
  const std::map<int16_t, std::vector<int>> table = {
      {0, {0}},
      {2, {2, 3, 18, 53, 63, 64, 67}},
      {4, {4}},
      {5, {5, 12, 16, 32, 33, 65}},
      {6, {6}},
      {8, {7, 8, 9}},
      {15, {50, 55, 66}},
      {17, {17}},
      {19, {1, 13, 60, 71, 87}},
      {20, {10}},
      {21, {11}},
      {22, {15}},
      {35, {52, 80, 85}},
  };
  std::map<int, int16_t> expected;
  for (const auto& row : table) {
    for (int code : row.second) expected[code] = row.first;
  }
  for (int code = 0; code <= 0xFFFF; ++code) {
    const int looked_up = code > 88 ? 87 : code;
    const int16_t number = expected.count(looked_up) ? expected[looked_up] : -1;
    ASSERT_EQ(error_number_from_dos_code((uint16_t)code), number) << "DOS code " << code;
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
  };
  for (const auto& example : cases) EXPECT_STREQ(error_message_text(example.number), example.text) << example.number;
}

}  // namespace
