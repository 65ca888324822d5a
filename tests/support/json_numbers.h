// Reading the program's JSON document back with nlohmann-json, keeping each
// number as the text it was written in: the document's integers run past
// 64 bits, and its reals are the report's texts, so neither may pass
// through a double on the way to the comparison.
#ifndef MORVELIN_TESTS_SUPPORT_JSON_NUMBERS_H
#define MORVELIN_TESTS_SUPPORT_JSON_NUMBERS_H

#include <stdint.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The document with every number replaced by an object {"number": TEXT},
// TEXT the number as the document wrote it; a discarded value (null) when
// the text is no JSON at all, with the parser's message in `error`.
inline nlohmann::ordered_json parse_keeping_number_texts(const std::string& text, std::string* error) {
  struct Builder : nlohmann::json_sax<nlohmann::ordered_json> {
    nlohmann::ordered_json root;
    std::vector<nlohmann::ordered_json*> open;
    std::string current_key;
    std::string* error;

    void put(nlohmann::ordered_json value) {
      if (open.empty()) {
        root = std::move(value);
      } else if (open.back()->is_array()) {
        open.back()->push_back(std::move(value));
      } else {
        (*open.back())[current_key] = std::move(value);
      }
    }
    nlohmann::ordered_json* last_put() {
      if (open.empty()) return &root;
      if (open.back()->is_array()) return &open.back()->back();
      return &(*open.back())[current_key];
    }
    bool number(const std::string& digits) { return put({{"number", digits}}), true; }

    bool null() override { return put(nullptr), true; }
    bool boolean(bool value) override { return put(value), true; }
    bool number_integer(number_integer_t value) override { return number(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return number(std::to_string(value)); }
    // Past 64 bits an integer comes here too, with its own text.
    bool number_float(number_float_t, const string_t& text) override { return number(text); }
    bool string(string_t& value) override { return put(value), true; }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override {
      put(nlohmann::ordered_json::object());
      open.push_back(last_put());
      return true;
    }
    bool key(string_t& value) override { return current_key = value, true; }
    bool end_object() override { return open.pop_back(), true; }
    bool start_array(std::size_t) override {
      put(nlohmann::ordered_json::array());
      open.push_back(last_put());
      return true;
    }
    bool end_array() override { return open.pop_back(), true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) override {
      *error = failure.what();
      return false;
    }
  } builder;
  builder.error = error;
  error->clear();
  if (!nlohmann::ordered_json::sax_parse(text, &builder)) return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
  return builder.root;
}

// The text of `value`, a number as parse_keeping_number_texts keeps it;
// empty when it is no number.
inline std::string number_text(const nlohmann::ordered_json& value) {
  if (!value.is_object() || value.size() != 1 || !value.contains("number")) return "";
  return value["number"].get<std::string>();
}

#endif
