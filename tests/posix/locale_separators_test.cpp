#include "platform/posix/locale_separators.h"

#include <gtest/gtest.h>

#include "platform/posix/host_errors.h"
#include "platform/errors.h"

#include <errno.h>

namespace {

TEST(LocaleSeparators, NearestAsciiCharacter) {
  const struct {
    const char* text;
    char fallback;
    char separator;
  } cases[] = {
      {",", '.', ','},          {".", ',', '.'},          {"'", ',', '\''},
      {"", ',', ','},           {"", '.', '.'},           {"\xC2\xA0", ',', ' '},  // no-break space
      {"\xE2\x80\xAF", ',', ' '},  // narrow no-break space
      {"\xE2\x80\x89", ',', ' '},  // thin space
      {"\xE2\x80\x99", ',', '\''},  // right single quote
      {"\xD9\xAB", ',', '.'},       // Arabic decimal separator
      {"\xD9\xAC", '.', ','},       // Arabic thousands separator
      {"\xA0", ',', ' '},           // no-break space of a single-byte character set
      {"\xE2\x82\xAC", ',', ','},   // nothing near: the fallback
      {"\xFF", '.', '.'},
      {".,", ',', '.'},             // the first character only
  };
  for (const auto& example : cases) {
    EXPECT_EQ(ascii_separator(example.text, example.fallback), example.separator) << example.text;
  }
}

TEST(HostErrors, ErrnoToErrorNumber) {
  const struct {
    int host_error;
    int16_t number;
  } cases[] = {
      {ENOENT, 2}, {ENOTDIR, 2}, {EACCES, 5}, {EPERM, 5},   {EMFILE, 4}, {ENFILE, 4},
      {ENOMEM, 8}, {ENODEV, 15}, {ENXIO, 15}, {EINVAL, 19}, {EIO, -1},   {ELOOP, -1},
  };
  for (const auto& example : cases) EXPECT_EQ(error_number_from_errno(example.host_error), example.number);
}

}  // namespace
