#include "platform/linux/host_errors.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/errors.h"

namespace {

// What DOS has a cause for keeps DOS's number and text; the rest keep the
// host's own, and its text, never "Unknown error".
TEST(HostErrors, ErrnoToErrorNumberAndText) {
  const struct {
    int host_error;
    int16_t number;
    const char* text;
  } cases[] = {
      {ENOENT, 2, "No such file or directory"},
      {ENOTDIR, 2, "No such file or directory"},
      {EACCES, 5, "Permission denied"},
      {EPERM, 5, "Permission denied"},
      {EMFILE, 4, "Too many open files"},
      {ENFILE, 4, "Too many open files"},
      {ENOMEM, 8, "Not enough memory"},
      {ENODEV, 15, "No such device"},
      {ENXIO, 15, "No such device"},
      {EINVAL, 19, "Invalid argument"},
      {EIO, HOST_ERRORS + EIO, "Input/output error"},
      {ENOTCONN, HOST_ERRORS + ENOTCONN, "Transport endpoint is not connected"},
      {ESTALE, HOST_ERRORS + ESTALE, "Stale file handle"},
      {ELOOP, HOST_ERRORS + ELOOP, "Too many levels of symbolic links"},
      {0, ERROR_UNKNOWN, "Unknown error"},
      {4000, HOST_ERRORS + 4000, "Unknown error"},  // no errno the host knows
      {5000, ERROR_UNKNOWN, "Unknown error"},
  };
  for (const auto& example : cases) {
    const int16_t number = error_number_from_errno(example.host_error);
    EXPECT_EQ(number, example.number) << example.host_error;
    EXPECT_STREQ(error_message_text(number), example.text) << example.host_error;
  }
}

// A drive's root that is not there is the drive's failure: its number is
// never DOS's "No such file", which reads as an empty directory.
TEST(HostErrors, HostNumberIsNeverDosOwn) {
  for (int host_error : {ENOENT, ENOTDIR, EACCES, EIO}) {
    const int16_t number = host_error_number(host_error);
    EXPECT_GT(number, HOST_ERRORS) << host_error;
    EXPECT_NE(number, ERROR_NO_SUCH_FILE) << host_error;
    EXPECT_NE(std::string(error_message_text(number)), "Unknown error") << host_error;
  }
}

}  // namespace
