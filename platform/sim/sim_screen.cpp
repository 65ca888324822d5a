#include "sim_screen.h"

#include <string.h>

void sim_screen_clear(SimScreen* screen) {
  memset(screen->cells, ' ', sizeof screen->cells);
  screen->bells = 0;
}

static SimScreen* as_screen(void* context) { return static_cast<SimScreen*>(context); }

static void put_character(void* context, uint16_t column, uint16_t row, char character) {
  as_screen(context)->cells[row][column] = character;
}

static void clear_span(void* context, uint16_t row, uint16_t first_column, uint16_t end_column) {
  for (uint16_t column = first_column; column < end_column; ++column) as_screen(context)->cells[row][column] = ' ';
}

static void scroll_up(void* context) {
  SimScreen* screen = as_screen(context);
  memmove(screen->cells[0], screen->cells[1], sizeof screen->cells - sizeof screen->cells[0]);
  memset(screen->cells[SIM_SCREEN_ROWS - 1], ' ', sizeof screen->cells[0]);
}

static void sound_bell(void* context) { ++as_screen(context)->bells; }

ScreenSurface sim_screen_surface(SimScreen* screen) {
  return ScreenSurface{screen, put_character, clear_span, scroll_up, sound_bell};
}

std::string sim_screen_row(const SimScreen& screen, uint16_t row) {
  std::string text(screen.cells[row], SIM_SCREEN_COLUMNS);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}
