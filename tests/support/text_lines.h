// Reading a program's output line by line.
#ifndef MORVELIN_TESTS_SUPPORT_TEXT_LINES_H
#define MORVELIN_TESTS_SUPPORT_TEXT_LINES_H

#include <sstream>
#include <string>
#include <vector>

// The lines of `text`, split at the line feeds.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The first line that starts with `label`, or "" when there is none.
inline std::string line_starting(const std::string& text, const std::string& label) {
  for (const std::string& line : lines_of(text)) {
    if (line.rfind(label, 0) == 0) return line;
  }
  return "";
}

// Standard output as a DOS or Windows text stream writes it into a file:
// each LF as CR LF, a lone CR as it is.
inline std::string with_dos_line_ends(const std::string& text) {
  std::string converted;
  for (char character : text) {
    if (character == '\n') converted += '\r';
    converted += character;
  }
  return converted;
}

// `value` with a comma between each group of three digits, as the report
// writes it in the C locale.
inline std::string group_thousands(unsigned __int128 value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), (char)('0' + (int)(value % 10)));
    value /= 10;
  } while (value != 0);
  for (size_t at = digits.size(); at > 3;) {
    at -= 3;
    digits.insert(at, ",");
  }
  return digits;
}

// The number in the summary line that starts with `label`, or "?".
inline std::string number_of(const std::string& report, const std::string& label) {
  const size_t line = report.find("\n" + label);
  if (line == std::string::npos) return "?";
  const size_t colon = report.find(':', line);
  const size_t first = report.find_first_not_of(' ', colon + 1);
  return report.substr(first, report.find(' ', first) - first);
}

#endif
