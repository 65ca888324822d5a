// The document for scripts as JSON. Numbers come as their final digits and
// are written as they are: a JSON library's numbers stop at 64 bits, and
// the report's sums do not. Strings go through nlohmann-json. Objects at
// the top and in objects take a line for each member; each row of a list
// takes one line.

#include "../../platform/document.h"

#include <string>
#include <vector>

#include "directory_drive.h"
#include "document_output.h"
#include "json_text.h"

namespace {

struct Level {
  bool is_list;
  bool one_line;  // a row of a list and all inside it
  bool empty = true;
};

std::string document;
std::vector<Level> levels;

void put_indentation() {
  document += '\n';
  document.append(2 * levels.size(), ' ');
}

// What goes before a value: the separator from the one before it, the new
// line or the blank, and the key.
void begin_value(const char* key) {
  if (levels.empty()) return;
  Level& level = levels.back();
  if (!level.empty) document += ',';
  if (level.one_line) {
    if (!level.empty) document += ' ';
  } else {
    put_indentation();
  }
  level.empty = false;
  if (key != nullptr) document += json_string(key) + ": ";
}

void open(const char* key, bool is_list, char bracket) {
  begin_value(key);
  const bool one_line = !levels.empty() && (levels.back().one_line || levels.back().is_list);
  document += bracket;
  levels.push_back(Level{is_list, one_line});
}

}  // namespace

void document_open_object(const char* key) { open(key, false, '{'); }

void document_open_list(const char* key) { open(key, true, '['); }

void document_close() {
  const Level level = levels.back();
  levels.pop_back();
  if (!level.one_line && !level.empty) put_indentation();
  document += level.is_list ? ']' : '}';
}

void document_number(const char* key, const char* number) {
  begin_value(key);
  document += number;
}

void document_text(const char* key, const char* text) {
  begin_value(key);
  document += json_string(text);
}

void document_path(const char* key, const char* path) { document_text(key, shown_walk_path(path).c_str()); }

void document_truth(const char* key, bool value) {
  begin_value(key);
  document += value ? "true" : "false";
}

void document_nothing(const char* key) {
  begin_value(key);
  document += "null";
}

void document_finish() {
  while (!levels.empty()) document_close();
  document += '\n';
  write_document_output(document);
  document.clear();
}
