#include "../platform/errors.h"
#include "../platform/startup.h"
#include "numfmt.h"

CountryInfo country_info;

void load_country_info() {
  if (!get_country_info(&country_info)) write_error_line("\nKALDOREX");
}

STARTUP_ROUTINE(load_country_info, 100)
