// format_grouped and format_real with any value and any separators, the NUL
// included: never a crash, never a text past its buffer, and a grouped text
// that reads back as its value.

#include <stdint.h>
#include <string.h>

#include <string>

#include "numfmt/numfmt.h"
#include "platform/sim/sim_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 16) return 0;
  int64_t value;
  memcpy(&value, data, sizeof value);
  float real;
  memcpy(&real, data + 8, sizeof real);
  sim_reset();
  sim_machine().thousands_separator = (char)data[12];
  sim_machine().decimal_separator = (char)data[13];
  load_country_info();
  const std::string separator(reinterpret_cast<const char*>(data + 14), size - 14);  // may hold NULs

  const char* grouped = format_grouped(value, separator.c_str());
  if (grouped == nullptr || strlen(grouped) > GROUPED_TEXT_SIZE - 1) __builtin_trap();
  const char mark = separator[0] != '\0' ? separator[0] : (data[12] != 0 ? (char)data[12] : ',');
  if (!(mark >= '0' && mark <= '9') && mark != '-') {
    std::string digits;
    for (const char* at = grouped; *at != '\0'; ++at) {
      if (*at != mark) digits += *at;
    }
    if (digits != std::to_string(value)) __builtin_trap();
  }

  static const char* const formats[] = {"%.1lf", "%8.3lf", "%.0lf", "%lf"};
  const char* text = format_real(real, formats[data[13] % 4], separator.c_str());
  if (text != nullptr && strlen(text) > REAL_TEXT_SIZE - 1) __builtin_trap();
  return 0;
}
