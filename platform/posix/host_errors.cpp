#include "host_errors.h"

#include <errno.h>

#include "../../platform/errors.h"

int16_t error_number_from_errno(int host_error) {
  switch (host_error) {
    case ENOENT: case ENOTDIR: return ERROR_NO_SUCH_FILE;
    case EACCES: case EPERM: return ERROR_PERMISSION_DENIED;
    case EMFILE: case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENODEV: case ENXIO: return ERROR_NO_SUCH_DEVICE;
    case EINVAL: return ERROR_INVALID_ARGUMENT;
    default: return ERROR_UNKNOWN;
  }
}
