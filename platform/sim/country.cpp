// The country settings: the US record with the description's separators.

#include "../../platform/country.h"

#include <string.h>

#include "sim_machine.h"

int16_t get_country_info(CountryInfo* info) {
  const SimMachine& machine = sim_machine();
  if (machine.country_fails) return 0;
  memset(info, 0, sizeof *info);
  memcpy(info->currency_symbol, "$", 2);
  info->thousands_separator[0] = machine.thousands_separator;
  info->decimal_separator[0] = machine.decimal_separator;
  info->date_separator[0] = '-';
  info->time_separator[0] = ':';
  info->currency_digits = 2;
  info->data_list_separator[0] = ',';
  return 1;
}
