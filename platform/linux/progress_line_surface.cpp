#include "progress_line_surface.h"

#include <errno.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>
#include <wchar.h>

#include <atomic>
#include <string>

#include "../hosted/progress_line.h"
#include "../hosted/progress_line_display.h"
#include "../hosted/progress_line_surface.h"

namespace {

const unsigned DEFAULT_COLUMNS = 80;

struct Terminal {
  int descriptor GUARDED_BY(progress_screen_lock) = -1;
  bool utf8 GUARDED_BY(progress_screen_lock) = false;  // its character set, as the locale says
};
Terminal& terminal = *new Terminal;
// For the erasing, which may read nothing else of the terminal, and for
// telling whether there is one, with either lock or none. Any thread may
// paint while another takes a signal: atomic, and lock-free, so that a
// handler may read it.
std::atomic<int> descriptor_without_lock{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

void write_all(int descriptor, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t count = write(descriptor, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    written += (size_t)count;
  }
}

unsigned terminal_columns() REQUIRES(progress_screen_lock) {
  struct winsize size;
  if (ioctl(terminal.descriptor, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return DEFAULT_COLUMNS;
}

}  // namespace

void progress_line_attach_terminal(int descriptor, bool utf8) {
  {
    SpinningLock guard(progress_screen_lock);
    terminal.descriptor = descriptor;
    terminal.utf8 = utf8;
    descriptor_without_lock = descriptor;
  }
  progress_line_attach();
}

bool progress_surface_present() { return descriptor_without_lock >= 0; }

void progress_surface_paint(const std::string& row, unsigned cursor) {
  const std::string shown = progress_line_display(row, terminal_columns(), terminal.utf8, &cursor);
  std::string text = "\r" + shown + "\x1b[K\r";
  if (cursor > 0) text += "\x1b[" + std::to_string(cursor) + "C";
  write_all(terminal.descriptor, text);
}

// The terminal's cursor is where the streams left it, which the model has
// followed; the next paint starts from the line's start all the same.
void progress_surface_followed() {}

void progress_surface_erase_at_once() {
  static const char erase[] = "\r\x1b[K";
  const int descriptor = descriptor_without_lock;
  if (descriptor >= 0) {
    ssize_t ignored = write(descriptor, erase, sizeof erase - 1);
    (void)ignored;
  }
}

long long progress_surface_clock_ns() {
  // The coarse clock is read from memory, without a system call: the walk
  // asks it after every name, and a jiffy is fine enough for 20 paints a
  // second.
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

int progress_surface_columns(uint32_t code_point) { return wcwidth((wchar_t)code_point); }
