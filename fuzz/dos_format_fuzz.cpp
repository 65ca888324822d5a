// The DOS build's formatter against the C library's snprintf: any
// difference in a real's text is a failure.

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "platform/dos/format.h"

static std::string ours(const char* format, ...) {
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  const int16_t length = format_to_buffer(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  return length < 0 ? std::string("<too long>") : std::string(buffer, (size_t)length);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 10) return 0;
  double value;
  memcpy(&value, data, sizeof value);
  const unsigned width = data[8] % 32;
  const unsigned precision = data[9] % 41;
  const bool left = (data[8] & 0x80) != 0;
  char format[32];
  snprintf(format, sizeof format, "%%%s%u.%ulf", left ? "-" : "", width, precision);
  char theirs[512];
  const int length = snprintf(theirs, sizeof theirs, format, value);
  if (length < 0 || (size_t)length >= sizeof theirs) return 0;
  if (ours(format, value) != std::string(theirs, (size_t)length)) __builtin_trap();
  return 0;
}
