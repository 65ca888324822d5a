#include "progress_line_display.h"

#include <stdint.h>

#include "progress_line_surface.h"
#include "safe_text.h"
#include "utf8.h"

std::string progress_line_display(const std::string& row, unsigned columns, bool utf8, unsigned* cursor) {
  const unsigned limit = columns > 1 ? columns - 1 : 1;
  const size_t model_cursor = *cursor;
  std::string shown;
  unsigned shown_columns = 0;
  unsigned cursor_column = 0;
  bool full = false;
  for (size_t at = 0; at < row.size();) {
    uint32_t code_point = 0;
    size_t length = utf8_sequence_length(row.data() + at, row.size() - at, &code_point);
    // Control characters, malformed UTF-8 and what the terminal cannot show
    // become "?": no name can send the terminal a sequence of its own.
    int width = length == 0 || is_control_character(code_point) ? -1 : code_point < 0x80 ? 1
                : utf8 ? progress_surface_columns(code_point) : -1;
    if (length == 0) length = 1;
    const char* piece = width < 0 ? "?" : nullptr;
    if (width < 0) width = 1;
    if (!full && shown_columns + (unsigned)width <= limit) {
      if (piece != nullptr) shown += piece;
      else shown.append(row, at, length);
      shown_columns += (unsigned)width;
    } else {
      full = true;
    }
    if (at < model_cursor) cursor_column += (unsigned)width;
    at += length;
  }
  if (model_cursor > row.size()) cursor_column += (unsigned)(model_cursor - row.size());
  *cursor = cursor_column < limit ? cursor_column : limit;
  return shown;
}
