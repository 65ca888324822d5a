#include "text_conversion.h"

#include "windows_api.h"

std::wstring utf16_from_utf8(const char* text, size_t length) {
  if (length == 0) return std::wstring();
  const int units = MultiByteToWideChar(CP_UTF8, 0, text, (int)length, nullptr, 0);
  std::wstring converted(units > 0 ? (size_t)units : 0, L'\0');
  if (units > 0) MultiByteToWideChar(CP_UTF8, 0, text, (int)length, &converted[0], units);
  return converted;
}

std::string utf8_from_utf16(const wchar_t* text, size_t length) {
  if (length == 0) return std::string();
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, (int)length, nullptr, 0, nullptr, nullptr);
  std::string converted(bytes > 0 ? (size_t)bytes : 0, '\0');
  if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, text, (int)length, &converted[0], bytes, nullptr, nullptr);
  return converted;
}

std::string code_page_from_utf16(const std::wstring& text, unsigned code_page) {
  if (text.empty()) return std::string();
  // UTF-8 and UTF-7 take no default character and no flags.
  const bool unicode_page = code_page == CP_UTF8 || code_page == CP_UTF7;
  const char* default_character = unicode_page ? nullptr : "?";
  // Windows' "best fit" would write a look-alike for what the page lacks: a
  // full-width backslash as '\\', which reads as a path separator that no
  // name held. A few pages take no flags at all (ERROR_INVALID_FLAGS).
  DWORD flags = unicode_page ? 0 : WC_NO_BEST_FIT_CHARS;
  int bytes =
      WideCharToMultiByte(code_page, flags, text.data(), (int)text.size(), nullptr, 0, default_character, nullptr);
  if (bytes == 0 && flags != 0 && GetLastError() == ERROR_INVALID_FLAGS) {
    flags = 0;
    bytes = WideCharToMultiByte(code_page, flags, text.data(), (int)text.size(), nullptr, 0, default_character,
                                nullptr);
  }
  std::string converted(bytes > 0 ? (size_t)bytes : 0, '\0');
  if (bytes > 0) {
    WideCharToMultiByte(code_page, flags, text.data(), (int)text.size(), &converted[0], bytes, default_character,
                        nullptr);
  }
  return converted;
}
