#include "../platform/heap.h"
#include "numfmt.h"
#include "separator.h"

static char grouped_text[WIDE_GROUPED_TEXT_SIZE];

// A minus sign, 78 digits and the NUL.
static const uint16_t DIGIT_BUFFER_SIZE = 80;
static_assert(DIGIT_BUFFER_SIZE <= HEAP_BLOCK_SIZE, "the digits take one heap block");

// Writes the digits of `magnitude`, after a minus sign when `negative`.
static void write_decimal(WideUint magnitude, bool negative, char* digits) {
  char reversed[DIGIT_BUFFER_SIZE];
  uint16_t count = 0;
  do {
    reversed[count++] = (char)('0' + wide_divide_small(&magnitude, 10));
  } while (!wide_is_zero(magnitude));
  if (negative) *digits++ = '-';
  while (count > 0) *digits++ = reversed[--count];
  *digits = '\0';
}

static bool is_digit(char character) { return character >= '0' && character <= '9'; }

static const char* grouped(const WideUint& magnitude, bool negative, const char* separator) {
  char* digits = (char*)heap_allocate(DIGIT_BUFFER_SIZE);
  if (digits == 0) return 0;
  write_decimal(magnitude, negative, digits);
  const char mark = choose_separator(separator, country_info.thousands_separator, ',');

  uint16_t length = 0;
  while (digits[length] != '\0') ++length;

  // Built backwards from the last digit: a separator after every third
  // digit that has another digit in front of it.
  uint16_t out = 0;
  uint16_t since_separator = 0;
  for (uint16_t i = length; i-- > 0;) {
    grouped_text[out++] = digits[i];
    if (++since_separator % 3 == 0 && i > 0 && is_digit(digits[i - 1])) {
      grouped_text[out++] = mark;
      since_separator = 0;
    }
  }
  grouped_text[out] = '\0';
  for (uint16_t low = 0, high = out; low + 1 < high; ++low, --high) {
    const char swapped = grouped_text[low];
    grouped_text[low] = grouped_text[high - 1];
    grouped_text[high - 1] = swapped;
  }
  heap_release(digits);
  return grouped_text;
}

const char* format_grouped(int64_t value, const char* separator) {
  // The magnitude as unsigned, so that the most negative value has one too.
  const uint64_t magnitude = value < 0 ? 0 - (uint64_t)value : (uint64_t)value;
  return grouped(wide_from_u64(magnitude), value < 0, separator);
}

const char* format_grouped_wide(const WideUint& value, const char* separator) { return grouped(value, false, separator); }

void format_decimal_wide(const WideUint& value, char* text) { write_decimal(value, false, text); }
