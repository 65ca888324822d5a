#include "format.h"

#include "real_text.h"

namespace {

struct Output {
  FormatSink sink;
  void* context;
  int32_t count;
};

void emit(Output* out, const char* text, uint16_t length) {
  if (length == 0) return;
  out->sink(out->context, text, length);
  out->count += length;
}

void emit_padding(Output* out, int32_t count) {
  static const char blanks[] = "                ";
  while (count > 0) {
    const uint16_t piece = count > 16 ? 16 : (uint16_t)count;
    emit(out, blanks, piece);
    count -= piece;
  }
}

void emit_field(Output* out, const char* text, uint16_t length, int32_t width, bool left) {
  if (!left) emit_padding(out, width - length);
  emit(out, text, length);
  if (left) emit_padding(out, width - length);
}

uint16_t unsigned_text(unsigned long value, char* digits) {
  char reversed[20];
  uint16_t count = 0;
  do {
    reversed[count++] = (char)('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (uint16_t i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
  return count;
}

uint16_t text_length(const char* text) {
  uint16_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

}  // namespace

int32_t format_to_sink(FormatSink sink, void* context, const char* format, va_list arguments) {
  Output out = {sink, context, 0};
  while (*format != '\0') {
    const char* literal = format;
    while (*format != '\0' && *format != '%') ++format;
    emit(&out, literal, (uint16_t)(format - literal));
    if (*format == '\0') break;
    ++format;  // the %

    bool left = false;
    while (*format == '-') {
      left = true;
      ++format;
    }
    int32_t width = 0;
    if (*format == '*') {
      width = va_arg(arguments, int);
      if (width < 0) {
        left = true;
        width = -width;
      }
      ++format;
    }
    while (*format >= '0' && *format <= '9') width = width * 10 + (*format++ - '0');
    int32_t precision = -1;
    if (*format == '.') {
      ++format;
      precision = 0;
      while (*format >= '0' && *format <= '9') precision = precision * 10 + (*format++ - '0');
    }
    bool is_long = false;
    while (*format == 'l') {
      is_long = true;
      ++format;
    }

    char digits[24];
    switch (*format) {
      case 'c': {
        const char character = (char)va_arg(arguments, int);
        emit_field(&out, &character, 1, width, left);
        break;
      }
      case 's': {
        const char* text = va_arg(arguments, const char*);
        if (text == 0) text = "(null)";
        emit_field(&out, text, text_length(text), width, left);
        break;
      }
      case 'u': {
        const unsigned long value = is_long ? va_arg(arguments, unsigned long) : va_arg(arguments, unsigned);
        emit_field(&out, digits, unsigned_text(value, digits), width, left);
        break;
      }
      case 'f': {
        char text[REAL_TEXT_LIMIT];
        const uint16_t length = real_fixed_text(va_arg(arguments, double), precision < 0 ? 6 : precision, text);
        emit_field(&out, text, length, width, left);
        break;
      }
      case '%':
        emit(&out, "%", 1);
        break;
      case '\0':
        return out.count;
      default:  // not a conversion of this formatter: written as it stands
        emit(&out, format - 1, 2);
        break;
    }
    ++format;
  }
  return out.count;
}

namespace {

struct BufferSink {
  char* buffer;
  uint16_t size;
  uint16_t used;
};

void into_buffer(void* context, const char* text, uint16_t length) {
  BufferSink* target = static_cast<BufferSink*>(context);
  for (uint16_t i = 0; i < length && target->used + 1 < target->size; ++i) target->buffer[target->used++] = text[i];
}

}  // namespace

int16_t format_to_buffer(char* buffer, uint16_t size, const char* format, va_list arguments) {
  BufferSink target = {buffer, size, 0};
  const int32_t length = format_to_sink(into_buffer, &target, format, arguments);
  if (size > 0) buffer[target.used] = '\0';
  return length >= size || length > 32767 ? -1 : (int16_t)length;
}
