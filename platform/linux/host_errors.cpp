#include "host_errors.h"

#include <errno.h>
#include <string.h>

#include "../../platform/errors.h"
#include "../all/platform_error_text.h"

namespace {

const int LAST_HOST_ERROR = 4095;

}  // namespace

int16_t error_number_from_errno(int host_error) {
  switch (host_error) {
    case ENOENT: case ENOTDIR: return ERROR_NO_SUCH_FILE;
    case EACCES: case EPERM: return ERROR_PERMISSION_DENIED;
    case EMFILE: case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENODEV: case ENXIO: return ERROR_NO_SUCH_DEVICE;
    case EINVAL: return ERROR_INVALID_ARGUMENT;
    default: return host_error_number(host_error);
  }
}

int16_t host_error_number(int host_error) { return numbered_host_error(host_error, LAST_HOST_ERROR); }

bool is_shortage(int host_error) { return host_error == EMFILE || host_error == ENFILE || host_error == ENOMEM; }

const char* platform_error_text(int16_t number) {
  if (number <= HOST_ERRORS || number > HOST_ERRORS + LAST_HOST_ERROR) return nullptr;
  // The English text, whatever the locale: the DOS texts beside it are too.
  return strerrordesc_np(number - HOST_ERRORS);
}
