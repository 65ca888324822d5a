// The console of a host program: the DOS console window kept as a model of
// one row, which the progress line paints onto the host's screen
// (progress_line.h).
#ifndef MORVELIN_PLATFORM_HOSTED_CONSOLE_MODEL_H
#define MORVELIN_PLATFORM_HOSTED_CONSOLE_MODEL_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "../all/text_window.h"
#include "platform_config.h"
#include "spinning_mutex.h"

// Wide enough for the longest path and name: the model never wraps, the
// screen clips.
const uint16_t CONSOLE_MODEL_WIDTH = PATH_BUFFER_SIZE + sizeof(FindRecord::name) + 1;

// The walk writes the model, and a painter paints it (see
// progress_line.cpp). The model belongs to `lock`, which is held for a few
// moves at a time: a paint copies the row under it and writes it to the
// screen after, under the screen's lock.
struct ConsoleModel {
  SpinningMutex lock;
  std::string row GUARDED_BY(lock);
  size_t used GUARDED_BY(lock);  // the row is blank from here on
  TextWindow window GUARDED_BY(lock);
  bool dirty GUARDED_BY(lock);  // changed since it was last painted
  ConsoleModel();
};

// Never destroyed: the painter may still wait for it while the process exits.
extern ConsoleModel& console_model;

// Writes `text` (a path or a name) at the cursor as the window would, with
// each control character shown as "?": a host's names may hold any of them,
// and one that acted on the row as DOS's console acts on it (a carriage
// return, a line feed, a backspace) would blank or garble the line. Straight
// into the row when it ends before the right edge, else through the window
// logic, which wraps it.
void console_model_write(const char* text) REQUIRES(console_model.lock);

// The row up to its last character that is not blank; empty for a blank row.
std::string console_model_text() REQUIRES(console_model.lock);

#endif
