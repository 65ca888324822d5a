// The console of a host program: the model's row (console_model.h), which
// the progress line paints onto the terminal or the console window
// (progress_line.h).

#include "../../platform/console.h"

#include "console_model.h"
#include "directory_drive.h"
#include "progress_line.h"

// Each change is painted, if it is painted at once, once the model's lock
// is let go: the screen may be slow, and the walk waits for nothing there.
void console_write(const char* text) {
  ProgressPaint paint;
  {
    SpinningLock guard(console_model.lock);
    console_model_write(text);
    paint = progress_line_changed();
  }
  progress_line_show(paint);
}

void console_write_from_line_start(const char* text) {
  const std::string shown = shown_walk_path(text);
  ProgressPaint paint;
  {
    SpinningLock guard(console_model.lock);
    text_window_write(&console_model.window, '\r');
    console_model_write(shown.c_str());
    paint = progress_line_changed();
  }
  progress_line_show(paint);
}

void console_clear_to_end_of_line() {
  ProgressPaint paint;
  {
    SpinningLock guard(console_model.lock);
    text_window_clear_to_end_of_line(&console_model.window);
    // Like every change, painted at the next paint: the report's clear once
    // the walk is over is painted before the summary, which standard output
    // writes only after painting what is pending.
    paint = progress_line_changed();
  }
  progress_line_show(paint);
}

uint16_t console_cursor_column() {
  SpinningLock guard(console_model.lock);
  return text_window_cursor_column(&console_model.window);
}

uint16_t console_cursor_row() {
  SpinningLock guard(console_model.lock);
  return text_window_cursor_row(&console_model.window);
}

void console_move_cursor(uint16_t column, uint16_t row) {
  SpinningLock guard(console_model.lock);
  text_window_move_cursor(&console_model.window, column, row);
}
