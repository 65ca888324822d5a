// Text between the system's UTF-8 and the host's UTF-16 and code pages.
#ifndef MORVELIN_PLATFORM_WINDOWS_TEXT_CONVERSION_H
#define MORVELIN_PLATFORM_WINDOWS_TEXT_CONVERSION_H

#include <stddef.h>

#include <string>

// Malformed UTF-8 becomes U+FFFD.
std::wstring utf16_from_utf8(const char* text, size_t length);
inline std::wstring utf16_from_utf8(const std::string& text) { return utf16_from_utf8(text.data(), text.size()); }

// A lone surrogate becomes U+FFFD.
std::string utf8_from_utf16(const wchar_t* text, size_t length);

// The same into `buffer` of `size` bytes, cut to fit and NUL-terminated;
// the bytes written before the NUL. One conversion, no allocation, for a
// name that fits.
size_t utf8_from_utf16_into(char* buffer, size_t size, const wchar_t* text, size_t length);

// `text` in the code page `code_page`; a character the page lacks is '?'.
std::string code_page_from_utf16(const std::wstring& text, unsigned code_page);

#endif
