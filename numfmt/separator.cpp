#include "separator.h"

char choose_separator(const char* requested, const char* country, char fallback) {
  if (requested != 0 && requested[0] != '\0') return requested[0];
  return country[0] != '\0' ? country[0] : fallback;
}
