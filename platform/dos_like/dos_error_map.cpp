#include "dos_error_map.h"

#include "../errors.h"

int16_t error_number_from_dos_code(uint16_t code) {
  if (code > 88) code = 87;
  switch (code) {
    case 0: return ERROR_NONE;
    case 2: case 3: case 18: case 53: case 63: case 64: case 67: return ERROR_NO_SUCH_FILE;
    case 4: return ERROR_TOO_MANY_OPEN_FILES;
    case 5: case 12: case 16: case 32: case 33: case 65: return ERROR_PERMISSION_DENIED;
    case 6: return ERROR_BAD_FILE_NUMBER;
    case 7: case 8: case 9: return ERROR_NOT_ENOUGH_MEMORY;
    case 50: case 55: case 66: return ERROR_NO_SUCH_DEVICE;
    case 17: return ERROR_NOT_SAME_DEVICE;
    case 1: case 13: case 60: case 71: case 87: return ERROR_INVALID_ARGUMENT;
    case 10: return ERROR_ARG_LIST_TOO_BIG;
    case 11: return ERROR_EXEC_FORMAT;
    case 15: return ERROR_CROSS_DEVICE_LINK;
    case 52: case 80: case 85: return ERROR_FILE_EXISTS;
    default: return ERROR_UNKNOWN;
  }
}
