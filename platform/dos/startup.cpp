// From the start-up code to the exit: the start-up routines, the argument
// vector, the entry point, and the normal exit path. (The memory is the
// assembly start-up's, crt0.S.)

#include "../../platform/entry.h"
#include "calls.h"
#include "far_memory.h"
#include "streams.h"

extern "C" void (*const __init_array_start[])();
extern "C" void (*const __init_array_end[])();

namespace {

const uint16_t COMMAND_TAIL = 0x80;
const uint16_t ENVIRONMENT_SEGMENT = 0x2C;
const uint16_t ARGUMENT_LIMIT = 64;
const uint16_t TEXT_LIMIT = 128;

char command_tail[TEXT_LIMIT];
char program_path[TEXT_LIMIT];
char* argument_vector[ARGUMENT_LIMIT + 1];

// Argument 0: the program's path, after the environment's strings (DOS 3
// and later).
void read_program_path() {
  const uint16_t environment = far_word(program_segment(), ENVIRONMENT_SEGMENT);
  program_path[0] = '\0';
  if (environment == 0) return;
  uint16_t at = 0;
  while (at < 0x7FFF && (far_byte(environment, at) != 0 || far_byte(environment, (uint16_t)(at + 1)) != 0)) ++at;
  if (at >= 0x7FFF || far_word(environment, (uint16_t)(at + 2)) == 0) return;
  at = (uint16_t)(at + 4);
  uint16_t length = 0;
  while (length + 1 < TEXT_LIMIT && far_byte(environment, (uint16_t)(at + length)) != 0) {
    program_path[length] = (char)far_byte(environment, (uint16_t)(at + length));
    ++length;
  }
  program_path[length] = '\0';
}

// The further arguments: the words of the command tail, which blanks and
// tabs separate.
int16_t split_command_tail() {
  const uint16_t psp = program_segment();
  uint16_t length = far_byte(psp, COMMAND_TAIL);
  if (length >= TEXT_LIMIT) length = TEXT_LIMIT - 1;
  for (uint16_t i = 0; i < length; ++i) command_tail[i] = (char)far_byte(psp, (uint16_t)(COMMAND_TAIL + 1 + i));
  command_tail[length] = '\0';

  int16_t count = 0;
  argument_vector[count++] = program_path;
  char* at = command_tail;
  while (count < ARGUMENT_LIMIT) {
    while (*at == ' ' || *at == '\t') ++at;
    if (*at == '\0' || *at == '\r') break;
    argument_vector[count++] = at;
    while (*at != '\0' && *at != ' ' && *at != '\t' && *at != '\r') ++at;
    if (*at == '\0') break;
    *at++ = '\0';
  }
  argument_vector[count] = 0;
  return count;
}

__attribute__((noreturn)) void exit_program(int16_t status) {
  flush_standard_streams();
  dos_terminate((uint8_t)status);
}

}  // namespace

// The start-up code has kept the program's 64K and given the rest back.
extern "C" __attribute__((noreturn)) void dos_start() {
  for (void (*const* routine)() = __init_array_start; routine != __init_array_end; ++routine) (*routine)();

  read_program_path();
  const int16_t count = split_command_tail();
  exit_program(morvelin_main(count, argument_vector));
}
