// The command line's first argument, any bytes: the program ends with
// status 0 or 1 and writes within its buffers.

#include <stdint.h>

#include <string>

#include "platform/entry.h"
#include "platform/sim/sim_description.h"
#include "platform/sim/sim_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  if (!sim_load_description("drive C 2 512 10 20\ndrive D none\nfile C:\\A.TXT 700\ndir C:\\SUB\nfile C:\\SUB\\B 9\n",
                            &error)) {
    __builtin_trap();
  }
  std::string program = "C:\\MORVELIN.COM";
  std::string argument(reinterpret_cast<const char*>(data), size);
  char* arguments[] = {&program[0], &argument[0], nullptr};
  const int16_t status = morvelin_main(2, arguments);
  if (status != 0 && status != 1) __builtin_trap();
  return 0;
}
