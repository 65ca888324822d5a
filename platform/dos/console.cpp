// The console on the PC's screen: the shared window logic over screen
// memory (text modes, with direct output on) or the video BIOS. The cursor
// is the BIOS's, which DOS's own output moves too, so it is read before and
// written after every console operation.


#include "../../platform/console.h"
#include "../../platform/startup.h"
#include "../all/text_window.h"
#include "calls.h"
#include "far_memory.h"

namespace {

const uint16_t BIOS_DATA = 0x40;
const uint16_t VIDEO_MODE = 0x49;
const uint16_t SCREEN_COLUMNS = 0x4A;
const uint16_t PAGE_OFFSET = 0x4E;
const uint16_t ACTIVE_PAGE = 0x62;
const uint16_t SCREEN_LAST_ROW = 0x84;
const uint16_t COLOUR_TEXT_MEMORY = 0xB800;
const uint16_t MONOCHROME_TEXT_MEMORY = 0xB000;
const uint8_t MONOCHROME_TEXT_MODE = 7;
const uint8_t LAST_COLOUR_TEXT_MODE = 3;
const uint8_t ATTRIBUTE = 0x07;  // light grey on black

struct Screen {
  bool direct_output;
  uint8_t mode;
  uint8_t page;
  uint16_t page_offset;
  TextWindow window;
};

Screen screen;

bool in_text_mode() { return screen.mode <= LAST_COLOUR_TEXT_MODE || screen.mode == MONOCHROME_TEXT_MODE; }

void set_bios_cursor(uint16_t column, uint16_t row) {
  Registers registers = {function_ax(VIDEO_SET_CURSOR), (uint16_t)(screen.page << 8), 0,
                         (uint16_t)((row << 8) | column)};
  video_call(&registers);
}

void put_character(void*, uint16_t column, uint16_t row, char character) {
  if (screen.direct_output && in_text_mode()) {
    const uint16_t segment = screen.mode == MONOCHROME_TEXT_MODE ? MONOCHROME_TEXT_MEMORY : COLOUR_TEXT_MEMORY;
    const uint16_t cell = (uint16_t)(screen.page_offset + (row * screen.window.width + column) * 2);
    far_store_word(segment, cell, (uint16_t)((ATTRIBUTE << 8) | (uint8_t)character));
    return;
  }
  set_bios_cursor(column, row);
  Registers registers = {function_ax(VIDEO_WRITE_CHARACTER, (uint8_t)character),
                         (uint16_t)((screen.page << 8) | ATTRIBUTE), 1, 0};
  video_call(&registers);
}

void clear_span(void* context, uint16_t row, uint16_t first_column, uint16_t end_column) {
  for (uint16_t column = first_column; column < end_column; ++column) put_character(context, column, row, ' ');
}

void scroll_up(void*) {
  const uint16_t corner = (uint16_t)(((screen.window.height - 1) << 8) | (screen.window.width - 1));
  Registers registers = {function_ax(VIDEO_SCROLL_UP, 1), (uint16_t)(ATTRIBUTE << 8), 0, corner};
  video_call(&registers);
}

void sound_bell(void*) {
  Registers registers = {function_ax(VIDEO_TELETYPE, '\a'), (uint16_t)(screen.page << 8), 0, 0};
  video_call(&registers);
}

// The window takes the cursor where DOS's output has left it.
TextWindow* window_at_cursor() {
  Registers registers = {function_ax(VIDEO_GET_CURSOR), (uint16_t)(screen.page << 8), 0, 0};
  video_call(&registers);
  const uint16_t row = registers.dx >> 8;
  const uint16_t column = registers.dx & 0xFF;
  if (row < screen.window.height && column < screen.window.width) {
    screen.window.row = row;
    screen.window.column = column;
  }
  return &screen.window;
}

void leave_cursor() { set_bios_cursor(screen.window.column, screen.window.row); }

void start_console() {
  screen.direct_output = true;
  screen.mode = far_byte(BIOS_DATA, VIDEO_MODE) & 0x7F;
  screen.page = far_byte(BIOS_DATA, ACTIVE_PAGE);
  screen.page_offset = far_word(BIOS_DATA, PAGE_OFFSET);
  uint16_t columns = far_word(BIOS_DATA, SCREEN_COLUMNS);
  uint16_t rows = (uint16_t)(far_byte(BIOS_DATA, SCREEN_LAST_ROW) + 1);
  if (columns == 0 || columns > 255) columns = 80;
  if (rows < 2) rows = 25;  // a BIOS without the EGA's row count
  screen.window = TextWindow{columns, rows, 0, 0, ScreenSurface{0, put_character, clear_span, scroll_up, sound_bell}};
}

}  // namespace

STARTUP_ROUTINE(start_console, 16)

namespace {

// Writes `text` at the cursor, from the start of its row when `from_line_start`.
__attribute__((noinline)) void write_text(const char* text, bool from_line_start) {
  TextWindow* window = window_at_cursor();
  if (from_line_start) text_window_write(window, '\r');
  text_window_write_text(window, text);
  leave_cursor();
}

}  // namespace

void console_write(const char* text) { write_text(text, false); }

void console_write_from_line_start(const char* text) { write_text(text, true); }

void console_clear_to_end_of_line() {
  text_window_clear_to_end_of_line(window_at_cursor());
  leave_cursor();
}

uint16_t console_cursor_column() { return text_window_cursor_column(window_at_cursor()); }

uint16_t console_cursor_row() { return text_window_cursor_row(window_at_cursor()); }

void console_move_cursor(uint16_t column, uint16_t row) {
  text_window_move_cursor(window_at_cursor(), column, row);
  leave_cursor();
}

void console_set_direct_output(int16_t enabled) { screen.direct_output = enabled != 0; }
