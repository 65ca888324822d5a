#include "interruptions.h"

#include <signal.h>
#include <unistd.h>

#include "../hosted/progress_line.h"

namespace {

void stop_on_signal(int signal_number) {
  progress_line_erase_at_once();
  _exit(128 + signal_number);
}

}  // namespace

void handle_interruptions() {
  struct sigaction action = {};
  action.sa_handler = stop_on_signal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction before;
    if (sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &action, nullptr);
  }
}
