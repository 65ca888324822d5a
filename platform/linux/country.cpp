// The country settings on a Linux host: the numeric locale's separators;
// the rest of DOS's record stays zero, since the report reads only those.
// A locale that cannot be had reads as the C locale's: the query never fails.

#include <string.h>

#include "../../platform/country.h"
#include "locale_separators.h"

int16_t get_country_info(CountryInfo* info) {
  memset(info, 0, sizeof *info);
  const NumericSeparators separators = numeric_locale_separators();
  info->decimal_separator[0] = separators.decimal;
  info->thousands_separator[0] = separators.thousands;
  return 1;
}
