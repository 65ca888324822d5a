// The country settings, as DOS fills its 34-byte record.

#include "../../platform/country.h"

#include <string.h>

#include "calls.h"

int16_t get_country_info(CountryInfo* info) {
  // Some DOSes fill only part of the record.
  memset(info, 0, sizeof *info);
  Registers registers = {function_ax(DOS_GET_COUNTRY_INFO), 0, 0, near_offset(info)};
  if (dos_call(&registers)) return 1;
  memset(info, 0, sizeof *info);
  return 0;
}
