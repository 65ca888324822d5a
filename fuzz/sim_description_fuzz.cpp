// A machine description, any bytes: a machine or an error naming the line.

#include <stdint.h>

#include <string>

#include "platform/sim/sim_description.h"
#include "platform/sim/sim_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const bool loaded = sim_load_description(std::string(reinterpret_cast<const char*>(data), size), &error);
  if (!loaded && error.empty()) __builtin_trap();
  return 0;
}
