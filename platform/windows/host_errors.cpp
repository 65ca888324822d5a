#include "host_errors.h"

#include "windows_api.h"

#include <string>

#include "../../platform/errors.h"
#include "../all/platform_error_text.h"
#include "text_conversion.h"

namespace {

const unsigned long LAST_HOST_ERROR = 0x7FFF - HOST_ERRORS;

}  // namespace

int16_t error_number_from_windows(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: case ERROR_NO_MORE_FILES: return ERROR_NO_SUCH_FILE;
    case WINDOWS_TOO_MANY_OPEN_FILES: return ERROR_TOO_MANY_OPEN_FILES;
    case ERROR_ACCESS_DENIED: return ERROR_PERMISSION_DENIED;
    case ERROR_INVALID_HANDLE: return ERROR_BAD_FILE_NUMBER;
    case WINDOWS_NOT_ENOUGH_MEMORY: case ERROR_OUTOFMEMORY: return ERROR_NOT_ENOUGH_MEMORY;
    case ERROR_INVALID_DRIVE: return ERROR_NO_SUCH_DEVICE;
    case WINDOWS_NOT_SAME_DEVICE: return ERROR_NOT_SAME_DEVICE;
    default: return host_error_number(code);
  }
}

int16_t host_error_number(unsigned long code) { return numbered_host_error((long long)code, LAST_HOST_ERROR); }

const char* platform_error_text(int16_t number) {
  if (number <= HOST_ERRORS) return nullptr;
  // The English text where the system has it, whatever the user's
  // language: the DOS texts beside it are English too.
  wchar_t* text = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  const DWORD code = (DWORD)(number - HOST_ERRORS);
  DWORD length = FormatMessageW(flags, nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                (LPWSTR)&text, 0, nullptr);
  if (length == 0) length = FormatMessageW(flags, nullptr, code, 0, (LPWSTR)&text, 0, nullptr);
  if (length == 0) return nullptr;
  // The error line is "<prefix>: <text>" and its own line end.
  while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' || text[length - 1] == L' ' ||
                        text[length - 1] == L'.')) {
    --length;
  }
  static std::string message;
  message = utf8_from_utf16(text, length);
  LocalFree(text);
  return message.c_str();
}
