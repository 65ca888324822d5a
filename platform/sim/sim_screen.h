// The 80x25 text screen of the simulated machine.
#ifndef MORVELIN_PLATFORM_SIM_SIM_SCREEN_H
#define MORVELIN_PLATFORM_SIM_SIM_SCREEN_H

#include <stdint.h>

#include <string>

#include "../all/text_window.h"

enum : uint16_t { SIM_SCREEN_COLUMNS = 80, SIM_SCREEN_ROWS = 25 };

struct SimScreen {
  char cells[SIM_SCREEN_ROWS][SIM_SCREEN_COLUMNS];
  uint32_t bells;  // how often the bell sounded
};

// Blank, and no bell yet.
void sim_screen_clear(SimScreen* screen);

// The surface through which a TextWindow writes this screen.
ScreenSurface sim_screen_surface(SimScreen* screen);

// A row's text (from 0), blanks at its end trimmed.
std::string sim_screen_row(const SimScreen& screen, uint16_t row);

#endif
