#include "text_conversion.h"

#include "windows_api.h"

std::wstring utf16_from_utf8(const char* text, size_t length) {
  if (length == 0) return std::wstring();
  const int units = MultiByteToWideChar(CP_UTF8, 0, text, (int)length, nullptr, 0);
  std::wstring converted(units > 0 ? (size_t)units : 0, L'\0');
  if (units > 0) MultiByteToWideChar(CP_UTF8, 0, text, (int)length, &converted[0], units);
  return converted;
}

namespace {

// `text` in `code_page` with these flags and default character, through one
// sizing call and one converting call; empty when Windows refuses.
std::string narrowed(unsigned code_page, DWORD flags, const char* default_character, const wchar_t* text,
                     size_t length) {
  if (length == 0) return std::string();
  const int bytes = WideCharToMultiByte(code_page, flags, text, (int)length, nullptr, 0, default_character, nullptr);
  std::string converted(bytes > 0 ? (size_t)bytes : 0, '\0');
  if (bytes > 0) {
    WideCharToMultiByte(code_page, flags, text, (int)length, &converted[0], bytes, default_character, nullptr);
  }
  return converted;
}

}  // namespace

std::string utf8_from_utf16(const wchar_t* text, size_t length) { return narrowed(CP_UTF8, 0, nullptr, text, length); }

size_t utf8_from_utf16_into(char* buffer, size_t size, const wchar_t* text, size_t length) {
  if (size == 0) return 0;
  const int bytes =
      length == 0 ? 0 : WideCharToMultiByte(CP_UTF8, 0, text, (int)length, buffer, (int)size - 1, nullptr, nullptr);
  if (bytes <= 0 && length != 0) {
    // Longer than the buffer: cut, at a byte, as a copy of the whole would be.
    const std::string whole = utf8_from_utf16(text, length);
    const size_t kept = whole.size() < size ? whole.size() : size - 1;
    whole.copy(buffer, kept);
    buffer[kept] = '\0';
    return kept;
  }
  buffer[bytes] = '\0';
  return (size_t)bytes;
}

std::string code_page_from_utf16(const std::wstring& text, unsigned code_page) {
  // UTF-8 and UTF-7 take no default character and no flags.
  const bool unicode_page = code_page == CP_UTF8 || code_page == CP_UTF7;
  const char* default_character = unicode_page ? nullptr : "?";
  // Windows' "best fit" would write a look-alike for what the page lacks: a
  // full-width backslash as '\\', which reads as a path separator that no
  // name held. A few pages take no flags at all (ERROR_INVALID_FLAGS).
  const DWORD flags = unicode_page ? 0 : WC_NO_BEST_FIT_CHARS;
  std::string converted = narrowed(code_page, flags, default_character, text.data(), text.size());
  if (converted.empty() && flags != 0 && GetLastError() == ERROR_INVALID_FLAGS) {
    converted = narrowed(code_page, 0, default_character, text.data(), text.size());
  }
  return converted;
}
