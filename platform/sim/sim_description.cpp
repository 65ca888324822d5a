#include "sim_description.h"

#include <stdint.h>

#include <sstream>
#include <vector>

#include "sim_machine.h"

namespace {

const uint8_t DIRECTORY_BIT = 0x10;
const uint8_t DEFAULT_DIRECTORY_ATTRIBUTE = 0x10;
const uint8_t DEFAULT_FILE_ATTRIBUTE = 0x20;
const size_t LONGEST_NAME = 12;  // 8.3, as the 13-byte field of the find record holds it

struct ParseError {
  std::string message;
};

bool parse_number(const std::string& text, int base, uint64_t limit, uint64_t* value) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t result = 0;
  for (char character : text) {
    int digit;
    if (character >= '0' && character <= '9') digit = character - '0';
    else if (base == 16 && character >= 'a' && character <= 'f') digit = character - 'a' + 10;
    else if (base == 16 && character >= 'A' && character <= 'F') digit = character - 'A' + 10;
    else return false;
    if (digit >= base || (uint64_t)digit > limit || result > (limit - (uint64_t)digit) / (uint64_t)base) return false;
    result = result * (uint64_t)base + (uint64_t)digit;
  }
  *value = result;
  return true;
}

uint64_t number(const std::string& text, int base, uint64_t limit, const char* what) {
  uint64_t value = 0;
  if (!parse_number(text, base, limit, &value)) {
    std::ostringstream message;
    message << what << " '" << text << "' is not a " << (base == 16 ? "hexadecimal" : "decimal")
            << " number up to " << limit;
    throw ParseError{message.str()};
  }
  return value;
}

int drive_index(const std::string& text) {
  if (text.size() != 1 || !((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
    throw ParseError{"'" + text + "' is not a drive letter"};
  }
  return (text[0] & ~0x20) - 'A';
}

void expect_fields(const std::vector<std::string>& fields, size_t least, size_t most, const char* form) {
  if (fields.size() < least || fields.size() > most) throw ParseError{std::string("expected: ") + form};
}

int hexadecimal_digit(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  return -1;
}

// A path with each "<HH>" made the byte HH: names may hold bytes that a line
// of blank-separated fields cannot, such as a line feed or a blank. DOS
// takes neither '<' nor '>' in a name.
std::string decoded_path(const std::string& text) {
  std::string path;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '<') {
      path += text[at];
      continue;
    }
    const int high = at + 3 < text.size() ? hexadecimal_digit(text[at + 1]) : -1;
    const int low = high >= 0 ? hexadecimal_digit(text[at + 2]) : -1;
    if (low < 0 || text[at + 3] != '>') throw ParseError{"'" + text.substr(at, 4) + "' is not a byte written <HH>"};
    if (high == 0 && low == 0) throw ParseError{"a name cannot hold the byte 00"};
    path += (char)(high << 4 | low);
    at += 3;
  }
  return path;
}

uint32_t directory_at(const std::string& path) {
  std::string normalised = path;
  if (normalised.size() > 3 && normalised.back() == '\\') normalised.pop_back();
  const int64_t directory = sim_find_directory(normalised);
  if (directory < 0) throw ParseError{"no directory " + path + " has been declared"};
  return (uint32_t)directory;
}

// Declares an entry at `path` below a directory declared before it.
void add_entry(const std::string& path, uint8_t attribute, uint32_t size) {
  const size_t separator = path.rfind('\\');
  if (path.size() < 4 || path[1] != ':' || path[2] != '\\' || separator == std::string::npos) {
    throw ParseError{"'" + path + "' is not a full path below a root, such as C:\\DOS"};
  }
  const std::string name = path.substr(separator + 1);
  if (name.empty() || name.size() > LONGEST_NAME || name == "." || name == "..") {
    throw ParseError{"'" + name + "' is not a name of 1 to 12 characters"};
  }
  const uint32_t parent = directory_at(path.substr(0, separator == 2 ? 3 : separator));
  SimMachine& machine = sim_machine();
  for (uint32_t child : machine.entries[parent].children) {
    if (machine.entries[child].name == name) throw ParseError{path + " is declared twice"};
  }
  SimEntry entry{};
  entry.name = name;
  entry.attribute = attribute;
  entry.size = size;
  machine.entries.push_back(entry);
  machine.entries[parent].children.push_back((uint32_t)(machine.entries.size() - 1));
}

bool any_drive_declared() {
  for (const SimDrive& drive : sim_machine().drives) {
    if (drive.present) return true;
  }
  return false;
}

void apply(const std::string& directive, const std::vector<std::string>& fields, const std::string& rest) {
  SimMachine& machine = sim_machine();
  if (directive == "drive") {
    expect_fields(fields, 2, 5, "drive L SPC BPS FREE TOTAL, or drive L none");
    const int drive = drive_index(fields[0]);
    if (machine.drives[drive].present) throw ParseError{"drive " + fields[0] + " is declared twice"};
    SimDrive declared{};
    declared.present = true;
    if (fields.size() == 2 && fields[1] == "none") {
      declared.free_space_answered = false;
    } else {
      expect_fields(fields, 5, 5, "drive L SPC BPS FREE TOTAL, or drive L none");
      declared.free_space_answered = true;
      declared.sectors_per_cluster = (uint16_t)number(fields[1], 10, 0xFFFE, "sectors per cluster");
      declared.bytes_per_sector = (uint16_t)number(fields[2], 10, 0xFFFF, "bytes per sector");
      declared.available_clusters = (uint16_t)number(fields[3], 10, 0xFFFF, "free clusters");
      declared.total_clusters = (uint16_t)number(fields[4], 10, 0xFFFF, "total clusters");
    }
    const bool first_drive = !any_drive_declared();
    SimEntry root{};
    root.is_root = true;
    root.attribute = DIRECTORY_BIT;
    machine.entries.push_back(root);
    declared.root = (uint32_t)(machine.entries.size() - 1);
    machine.drives[drive] = declared;
    if (first_drive) machine.default_drive = (uint8_t)drive;
  } else if (directive == "default") {
    expect_fields(fields, 1, 1, "default L");
    const int drive = drive_index(fields[0]);
    if (!machine.drives[drive].present) throw ParseError{"drive " + fields[0] + " has not been declared"};
    machine.default_drive = (uint8_t)drive;
  } else if (directive == "dir") {
    expect_fields(fields, 1, 2, "dir PATH [ATTR]");
    const uint8_t attribute =
        fields.size() > 1 ? (uint8_t)number(fields[1], 16, 0xFF, "attribute") : DEFAULT_DIRECTORY_ATTRIBUTE;
    if (!(attribute & DIRECTORY_BIT)) throw ParseError{"a directory's attribute must hold the bit 10"};
    add_entry(decoded_path(fields[0]), attribute, 0);
  } else if (directive == "file") {
    expect_fields(fields, 2, 3, "file PATH SIZE [ATTR]");
    const uint32_t size = (uint32_t)number(fields[1], 10, 0xFFFFFFFF, "size");
    const uint8_t attribute =
        fields.size() > 2 ? (uint8_t)number(fields[2], 16, 0xFF, "attribute") : DEFAULT_FILE_ATTRIBUTE;
    if (attribute & DIRECTORY_BIT) throw ParseError{"a file's attribute must not hold the bit 10; use dir"};
    add_entry(decoded_path(fields[0]), attribute, size);
  } else if (directive == "findfirst-error") {
    expect_fields(fields, 2, 2, "findfirst-error PATH CODE");
    SimEntry& directory = machine.entries[directory_at(decoded_path(fields[0]))];
    directory.find_first_fails = true;
    directory.find_first_code = (uint16_t)number(fields[1], 10, 0xFFFF, "DOS error code");
  } else if (directive == "findnext-error") {
    expect_fields(fields, 3, 3, "findnext-error PATH AFTER CODE");
    SimEntry& directory = machine.entries[directory_at(decoded_path(fields[0]))];
    directory.find_next_fails = true;
    directory.find_next_after = (uint32_t)number(fields[1], 10, 0xFFFFFFFF, "entry count");
    directory.find_next_code = (uint16_t)number(fields[2], 10, 0xFFFF, "DOS error code");
  } else if (directive == "country") {
    if (fields.size() == 1 && fields[0] == "fail") {
      machine.country_fails = true;
      return;
    }
    expect_fields(fields, 2, 2, "country THOUSANDS DECIMAL, or country fail");
    if (fields[0].size() != 1 || fields[1].size() != 1) throw ParseError{"a separator is one character"};
    machine.country_fails = false;
    machine.thousands_separator = fields[0][0];
    machine.decimal_separator = fields[1][0];
  } else if (directive == "redirected") {
    expect_fields(fields, 1, 1, "redirected 0|1");
    machine.redirected = number(fields[0], 10, 1, "redirected") == 1;
  } else if (directive == "dots-in-root") {
    expect_fields(fields, 1, 1, "dots-in-root 0|1");
    machine.dots_in_root = number(fields[0], 10, 1, "dots-in-root") == 1;
  } else if (directive == "heap") {
    expect_fields(fields, 1, 1, "heap N");
    machine.heap_limited = true;
    machine.heap_blocks_left = number(fields[0], 10, UINT64_MAX, "block count");
  } else if (directive == "argv0") {
    machine.argument0 = rest;
  } else {
    throw ParseError{"unknown directive '" + directive + "'"};
  }
}

}  // namespace

bool sim_load_description(const std::string& text, std::string* error) {
  sim_reset();
  std::istringstream lines(text);
  std::string line;
  for (unsigned line_number = 1; std::getline(lines, line); ++line_number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string directive;
    if (!(words >> directive) || directive[0] == '#') continue;

    // argv0 takes the rest of the line as it stands, blanks and "#" included.
    std::string rest;
    const size_t after_directive = line.find_first_not_of(" \t", line.find(directive) + directive.size());
    if (after_directive != std::string::npos) rest = line.substr(after_directive);

    std::vector<std::string> fields;
    for (std::string word; words >> word && word[0] != '#';) fields.push_back(word);
    try {
      apply(directive, fields, rest);
    } catch (const ParseError& fault) {
      *error = "line " + std::to_string(line_number) + ": " + fault.message;
      return false;
    }
  }
  if (!any_drive_declared()) {
    *error = "the description declares no drive";
    return false;
  }
  return true;
}
