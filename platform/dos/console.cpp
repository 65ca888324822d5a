// The console on the PC's screen: the shared window logic over screen
// memory (text modes, with direct output on) or the video BIOS.
//
// The cursor is the BIOS's, which DOS's own output moves too. The BIOS keeps
// it in its data area, a word for each page, and its cursor calls do no
// more than read and write that word; so every console operation takes the
// cursor from there and leaves it there, two memory accesses where the four
// video BIOS calls of a file's name cost nearly as much as all the walk's
// other work for the file. Whenever DOS writes, the report, a ^C or a
// critical error's question in the middle of the walk, it writes where the
// console stopped. The word does not move the cursor that the CRT
// controller shows: the video BIOS moves that after each directory's path,
// where the file names go, and DOS's output moves it as it writes.

#include "../../platform/console.h"
#include "../../platform/startup.h"
#include "../all/text_window.h"
#include "calls.h"

namespace {

const uint16_t BIOS_DATA = 0x40;
const uint16_t VIDEO_MODE = 0x49;
const uint16_t SCREEN_COLUMNS = 0x4A;
const uint16_t PAGE_OFFSET = 0x4E;
const uint16_t PAGE_CURSORS = 0x50;  // the column in the low byte, the row in the high
const uint16_t ACTIVE_PAGE = 0x62;
const uint16_t SCREEN_LAST_ROW = 0x84;
const uint16_t COLOUR_TEXT_MEMORY = 0xB800;
const uint16_t MONOCHROME_TEXT_MEMORY = 0xB000;
const uint8_t MONOCHROME_TEXT_MODE = 7;
const uint8_t LAST_COLOUR_TEXT_MODE = 3;
const uint8_t ATTRIBUTE = 0x07;  // light grey on black

void put_character(void*, uint16_t column, uint16_t row, char character);
void clear_span(void*, uint16_t row, uint16_t first_column, uint16_t end_column);
void scroll_up(void*);
void sound_bell(void*);

// The start-up routine measures it.
TextWindow window = {0, 0, 0, 0, {0, put_character, clear_span, scroll_up, sound_bell}};

struct Screen {
  bool in_memory;  // in a text mode: characters go straight into screen memory
  uint16_t memory;  // the text mode's screen segment; 0 in graphics modes
  uint16_t page_offset;
  uint16_t page;  // in the high byte, where the video BIOS takes it
  uint16_t cursor;  // the offset of the page's cursor word in the BIOS data
};

Screen screen;

// The BIOS data in place, with no call.
__attribute__((always_inline)) inline uint8_t bios_byte(uint16_t offset) {
  uint8_t value;
  asm volatile(
      "pushw %[segment]\n\t"
      "popw %%fs\n\t"
      "movb %%fs:%c[offset], %[value]"
      : [value] "=q"(value)
      : [segment] "i"(BIOS_DATA), [offset] "i"(offset)
      : "memory");
  return value;
}

__attribute__((always_inline)) inline uint16_t bios_word(uint16_t offset) {
  uint16_t value;
  asm volatile(
      "pushw %[segment]\n\t"
      "popw %%fs\n\t"
      "movw %%fs:(%[offset]), %[value]"
      : [value] "=r"(value)
      : [segment] "i"(BIOS_DATA), [offset] "r"((uint32_t)offset)
      : "memory");
  return value;
}

// `count` cells of `cell`, a character and its attribute, from `cursor` on
// to the right.
__attribute__((noinline)) void put_cells(uint16_t cursor, uint16_t cell, uint16_t count) {
  if (screen.in_memory) {
    uint16_t offset = (uint16_t)(screen.page_offset + ((cursor >> 8) * window.width + (cursor & 0xFF)) * 2);
    asm volatile(
        "pushw %%es\n\t"
        "movw %[memory], %%es\n\t"
        "rep stosw\n\t"
        "popw %%es"
        : "+c"(count), "+D"(offset)
        : [memory] "m"(screen.memory), "a"(cell)
        : "memory");
    return;
  }
  // The video BIOS writes the cells at its cursor. (Some BIOSes lose BP.)
  asm volatile(
      "push %%ebp\n\t"
      "movb %[set_cursor], %%ah\n\t"
      "int $0x10\n\t"
      "movw %%si, %%ax\n\t"
      "movb %[write], %%ah\n\t"
      "int $0x10\n\t"
      "pop %%ebp"
      : "+c"(count), "+d"(cursor), "+S"(cell)
      : "b"(screen.page | ATTRIBUTE), [set_cursor] "i"(VIDEO_SET_CURSOR), [write] "i"(VIDEO_WRITE_CHARACTER)
      : "eax", "edi", "memory", "cc");
}

void put_character(void*, uint16_t column, uint16_t row, char character) {
  put_cells((uint16_t)(row << 8 | column), (uint16_t)(ATTRIBUTE << 8 | (uint8_t)character), 1);
}

void clear_span(void*, uint16_t row, uint16_t first_column, uint16_t end_column) {
  put_cells((uint16_t)(row << 8 | first_column), ATTRIBUTE << 8 | ' ', (uint16_t)(end_column - first_column));
}

void scroll_up(void*) {
  const uint16_t corner = (uint16_t)(((window.height - 1) << 8) | (window.width - 1));
  video_call(function_ax(VIDEO_SCROLL_UP, 1), ATTRIBUTE << 8, 0, corner);
}

void sound_bell(void*) { video_call(function_ax(VIDEO_TELETYPE, '\a'), screen.page, 0, 0); }

// The window takes the cursor where DOS's output has left it.
TextWindow* window_at_cursor() {
  const uint16_t cursor = bios_word(screen.cursor);
  const uint16_t row = cursor >> 8;
  const uint16_t column = cursor & 0xFF;
  if (row < window.height && column < window.width) {
    window.row = row;
    window.column = column;
  }
  return &window;
}

uint16_t window_cursor() { return (uint16_t)(window.row << 8 | window.column); }

// Leaves `cursor` in the BIOS data, where DOS and the BIOS take it from.
__attribute__((always_inline)) inline void store_cursor(uint16_t cursor) {
  asm volatile(
      "pushw %[segment]\n\t"
      "popw %%fs\n\t"
      "movw %[cursor], %%fs:(%[offset])"
      :
      : [segment] "i"(BIOS_DATA), [offset] "r"((uint32_t)screen.cursor), [cursor] "r"(cursor)
      : "memory");
}

void leave_cursor() { store_cursor(window_cursor()); }

// Moves the cursor on the screen too, through the video BIOS.
void show_cursor(uint16_t cursor) { video_call(function_ax(VIDEO_SET_CURSOR), screen.page, 0, cursor); }

// The walk's file names the fast way: in a text mode, from a cursor in the
// window, puts the characters of `text` one after another straight into
// screen memory and leaves the cursor after them, up to the first that the
// window logic has to see: a control character, which it shows as "?", the
// end, or the one for the row's last cell, which wraps the cursor. Returns
// the rest of the text.
const char* put_in_memory(const char* text) {
  asm volatile(
      "cmpb $0, %[in_memory]\n\t"
      "je 3f\n\t"
      "pushw %[segment]\n\t"
      "popw %%fs\n\t"
      "movw %[cursor], %%bx\n\t"
      "movw %%fs:(%%bx), %%dx\n\t"  // the column in DL, the row in DH
      "cmpb %[height], %%dh\n\t"
      "jae 3f\n\t"
      "movw %[width], %%cx\n\t"
      "movb %%dh, %%al\n\t"
      "mulb %%cl\n\t"
      "decw %%cx\n\t"
      "subb %%dl, %%cl\n\t"  // the cells before the row's last
      "jbe 3f\n\t"
      "addb %%dl, %%al\n\t"
      "adcb $0, %%ah\n\t"
      "addw %%ax, %%ax\n\t"
      "addw %[page_offset], %%ax\n\t"
      "movw %%ax, %%di\n\t"
      "pushw %%es\n\t"
      "movw %[memory], %%es\n\t"
      "movw %%cx, %%bx\n\t"
      "movw %[blank], %%ax\n\t"
      "1:\n\t"
      "lodsb\n\t"
      "cmpb $' ', %%al\n\t"
      "jb 2f\n\t"
      "stosw\n\t"
      "loop 1b\n\t"
      "incw %%si\n\t"
      "2:\n\t"
      "decw %%si\n\t"
      "popw %%es\n\t"
      "subw %%cx, %%bx\n\t"  // the characters put
      "addb %%bl, %%dl\n\t"
      "movb %%dl, %[column]\n\t"
      "movb %%dh, %[row]\n\t"
      "movw %[cursor], %%bx\n\t"
      "movw %%dx, %%fs:(%%bx)\n\t"
      "3:"
      : "+S"(text), [column] "+m"(window.column), [row] "+m"(window.row)
      : [segment] "i"(BIOS_DATA), [cursor] "m"(screen.cursor), [in_memory] "m"(screen.in_memory),
        [width] "m"(window.width), [height] "m"(window.height), [page_offset] "m"(screen.page_offset),
        [memory] "m"(screen.memory), [blank] "i"(ATTRIBUTE << 8)
      : "eax", "ebx", "ecx", "edx", "edi", "memory", "cc");
  return text;
}

void start_console() {
  const uint8_t mode = bios_byte(VIDEO_MODE) & 0x7F;
  if (mode <= LAST_COLOUR_TEXT_MODE) screen.memory = COLOUR_TEXT_MEMORY;
  if (mode == MONOCHROME_TEXT_MODE) screen.memory = MONOCHROME_TEXT_MEMORY;
  screen.in_memory = screen.memory != 0;
  const uint8_t page = bios_byte(ACTIVE_PAGE);
  screen.page = (uint16_t)(page << 8);
  screen.cursor = (uint16_t)(PAGE_CURSORS + 2 * page);
  screen.page_offset = bios_word(PAGE_OFFSET);
  uint16_t columns = bios_word(SCREEN_COLUMNS);
  uint16_t rows = (uint16_t)(bios_byte(SCREEN_LAST_ROW) + 1);
  if (columns == 0 || columns > 255) columns = 80;
  if (rows < 2) rows = 25;  // a BIOS without the EGA's row count
  window.width = columns;
  window.height = rows;
}

}  // namespace

STARTUP_ROUTINE(start_console, 16)

void console_write(const char* text) {
  text = put_in_memory(text);
  if (*text == '\0') return;
  text_window_write_text(window_at_cursor(), text);
  leave_cursor();
}

void console_write_from_line_start(const char* text) {
  text_window_write(window_at_cursor(), '\r');
  leave_cursor();
  console_write(text);
  show_cursor(window_cursor());
}

void console_clear_to_end_of_line() {
  text_window_clear_to_end_of_line(window_at_cursor());
  leave_cursor();
}

uint16_t console_cursor_column() { return text_window_cursor_column(window_at_cursor()); }

uint16_t console_cursor_row() { return text_window_cursor_row(window_at_cursor()); }

// A move puts the cursor where it says, wherever DOS has left it, and the
// window ignores a move outside it: the BIOS's cursor is not read.
void console_move_cursor(uint16_t column, uint16_t row) {
  if (text_window_move_cursor(&window, column, row)) leave_cursor();
}
