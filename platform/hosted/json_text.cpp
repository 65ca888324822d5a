#include "json_text.h"

#include <stdint.h>

#include <nlohmann/json.hpp>

#include "utf8.h"

static const char REPLACEMENT_CHARACTER[] = "\xEF\xBF\xBD";

std::string well_formed_utf8(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    uint32_t code_point;
    const size_t length = utf8_sequence_length(text.data() + at, text.size() - at, &code_point);
    if (length == 0) {
      result += REPLACEMENT_CHARACTER;
      ++at;
    } else {
      result.append(text, at, length);
      at += length;
    }
  }
  return result;
}

std::string json_string(const std::string& text) { return nlohmann::json(well_formed_utf8(text)).dump(); }
