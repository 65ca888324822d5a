#include "platform/windows/host_errors.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/errors.h"
#include "platform/windows/windows_api.h"
#include "windows_test_support.h"

namespace {

// What DOS has a cause for keeps DOS's number and text, whatever Windows
// numbers it (four of DOS's numbers are Windows' too, the rest are not).
TEST(HostErrors, CodesThatDosHasACauseForTakeItsNumberAndText) {
  const struct {
    unsigned long code;
    int16_t number;
    const char* text;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, ERROR_NO_SUCH_FILE, "No such file or directory"},
      {ERROR_PATH_NOT_FOUND, ERROR_NO_SUCH_FILE, "No such file or directory"},
      {ERROR_NO_MORE_FILES, ERROR_NO_SUCH_FILE, "No such file or directory"},
      {WINDOWS_TOO_MANY_OPEN_FILES, ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
      {ERROR_ACCESS_DENIED, ERROR_PERMISSION_DENIED, "Permission denied"},
      {ERROR_INVALID_HANDLE, ERROR_BAD_FILE_NUMBER, "Bad file number"},
      {WINDOWS_NOT_ENOUGH_MEMORY, ERROR_NOT_ENOUGH_MEMORY, "Not enough memory"},
      {ERROR_OUTOFMEMORY, ERROR_NOT_ENOUGH_MEMORY, "Not enough memory"},
      {ERROR_INVALID_DRIVE, ERROR_NO_SUCH_DEVICE, "No such device"},
      {WINDOWS_NOT_SAME_DEVICE, ERROR_NOT_SAME_DEVICE, "Not same device"},
  };
  for (const auto& example : cases) {
    const int16_t number = error_number_from_windows(example.code);
    EXPECT_EQ(number, example.number) << example.code;
    EXPECT_STREQ(error_message_text(number), example.text) << example.code;
  }
}

// The rest keep the host's own code and the system's English text, on one
// line with no full stop, as the error line is "<prefix>: <text>" and its
// own line end. The text is wine's or Windows' own.
TEST(HostErrors, OtherCodesTakeTheSystemsTextOnOneLine) {
  const struct {
    unsigned long code;
    const char* wine_text;
    const char* windows_text;
  } cases[] = {
      {ERROR_NOT_READY, "Not ready", "The device is not ready"},
      {ERROR_CRC, "CRC error", "Data error (cyclic redundancy check)"},
      {ERROR_SHARING_VIOLATION, "Sharing violation",
       "The process cannot access the file because it is being used by another process"},
      {ERROR_INVALID_NAME, "Invalid name", "The filename, directory name, or volume label syntax is incorrect"},
      {ERROR_IO_DEVICE, "I/O device error", "The request could not be performed because of an I/O device error"},
      {80, "File exists", "The file exists"},  // Windows' ERROR_FILE_EXISTS, not DOS's 35
  };
  for (const auto& example : cases) {
    const int16_t number = error_number_from_windows(example.code);
    EXPECT_EQ(number, HOST_ERRORS + (int16_t)example.code) << example.code;
    EXPECT_STREQ(error_message_text(number), under_wine() ? example.wine_text : example.windows_text)
        << example.code;
  }
}

// Codes the system has no text for still read as the host's own; past what
// an error number holds, and for no error at all, the cause is unknown.
TEST(HostErrors, CodesWithoutTextOrBeyondTheRangeAreUnknown) {
  const struct {
    unsigned long code;
    int16_t number;
  } cases[] = {
      {0, ERROR_UNKNOWN},
      {30000, HOST_ERRORS + 30000},  // no such Windows error
      {0x7FFF - HOST_ERRORS, 0x7FFF},
      {0x7FFF - HOST_ERRORS + 1, ERROR_UNKNOWN},
      {0x80070005, ERROR_UNKNOWN},  // an HRESULT, no error code
      {0xFFFFFFFF, ERROR_UNKNOWN},
  };
  for (const auto& example : cases) {
    const int16_t number = error_number_from_windows(example.code);
    EXPECT_EQ(number, example.number) << example.code;
    EXPECT_STREQ(error_message_text(number), "Unknown error") << example.code;
  }
}

// A drive's root that is not there is the drive's failure: its number is
// never DOS's "No such file", which reads as an empty directory.
TEST(HostErrors, HostNumberIsNeverDosOwn) {
  for (unsigned long code : {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_INVALID_DRIVE}) {
    const int16_t number = host_error_number(code);
    EXPECT_EQ(number, HOST_ERRORS + (int16_t)code) << code;
    EXPECT_NE(std::string(error_message_text(number)), "Unknown error") << code;
    EXPECT_NE(std::string(error_message_text(number)), error_message_text(error_number_from_windows(code))) << code;
  }
}

// The DOS texts beside them are English, so the system's are too, whatever
// the user's language (ctest runs this under a German locale as well).
TEST(HostErrors, SystemTextIsEnglishInAnyLocale) {
  const std::string text = error_message_text(host_error_number(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(text, under_wine() ? "Path not found" : "The system cannot find the path specified");
}

}  // namespace
