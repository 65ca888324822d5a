#include "../path_name.h"

// How much of the path, after its leading blanks, is looked at.
static const uint16_t PATH_SCAN_LIMIT = 80;

void path_name_part(const char* path, char name[PROGRAM_NAME_LENGTH + 1]) {
  while (*path == ' ') ++path;

  uint16_t length = 0;
  while (length < PATH_SCAN_LIMIT && path[length] != '\0') ++length;

  uint16_t component = 0;
  for (uint16_t i = 0; i < length; ++i) {
    if (path[i] == '\\' || path[i] == '/') component = i + 1;
  }
  if (component == 0 && length >= 2 && path[1] == ':') component = 2;

  uint16_t end = length;
  const uint16_t component_length = length - component;
  const bool is_directory = (component_length == 1 && path[component] == '.') ||
                            (component_length == 2 && path[component] == '.' && path[component + 1] == '.');
  if (is_directory) {
    end = component;
  } else {
    for (uint16_t i = length; i > component; --i) {
      if (path[i - 1] == '.') {
        end = i - 1;
        break;
      }
    }
  }

  uint16_t out = 0;
  for (uint16_t i = component; i < end && out < PROGRAM_NAME_LENGTH; ++i) name[out++] = path[i];
  name[out] = '\0';
}
