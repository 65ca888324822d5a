// The name part of argument 0: any bytes, any length.

#include <stdint.h>
#include <string.h>

#include <string>

#include "platform/path_name.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path(reinterpret_cast<const char*>(data), size);
  char name[PROGRAM_NAME_LENGTH + 1];
  memset(name, 0x55, sizeof name);
  path_name_part(path.c_str(), name);
  if (memchr(name, '\0', sizeof name) == nullptr) __builtin_trap();
  return 0;
}
