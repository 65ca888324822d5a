// The country settings, in the layout DOS fills them (34 bytes).
// Part of the platform contract, which contract.h sets out whole.
#ifndef MORVELIN_PLATFORM_COUNTRY_H
#define MORVELIN_PLATFORM_COUNTRY_H

#include <stdint.h>

struct CountryInfo {
  uint8_t date_format[2];
  char currency_symbol[5];
  char thousands_separator[2];
  char decimal_separator[2];
  char date_separator[2];
  char time_separator[2];
  uint8_t currency_format;
  uint8_t currency_digits;
  uint8_t time_format;
  uint8_t case_map_routine[4];
  char data_list_separator[2];
  uint8_t reserved[10];
};

static_assert(sizeof(CountryInfo) == 34, "CountryInfo is the 34-byte DOS record");

// Fills `info` with the current country's settings. Returns nonzero on
// success; on failure the error number is left as it was.
int16_t get_country_info(CountryInfo* info);

#endif
