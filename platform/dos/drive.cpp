// The default drive, as DOS keeps it.

#include "../../platform/drive.h"

#include "calls.h"

uint16_t get_default_drive() {
  Registers registers = {function_ax(DOS_GET_CURRENT_DISK), 0, 0, 0};
  dos_call(&registers);
  return registers.ax & 0xFF;
}

uint16_t select_default_drive(uint8_t drive) {
  Registers registers = {function_ax(DOS_SELECT_DISK), 0, 0, drive};
  dos_call(&registers);
  return registers.ax & 0xFF;
}
