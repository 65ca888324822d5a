#include "host_program.h"

#include <errno.h>
#include <langinfo.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../../platform/entry.h"
#include "../hosted/progress_line.h"
#include "../hosted/startup.h"
#include "default_drive.h"
#include "host_drives.h"
#include "interruptions.h"
#include "locale_separators.h"
#include "platform_config.h"  // PLATFORM_MESSAGE_PREFIX
#include "process_limits.h"
#include "progress_line_surface.h"
#include "walk_thread.h"

namespace {

const size_t OUTPUT_BUFFER_SIZE = 64u << 10;

}  // namespace

void prepare_host_process(bool output_is_terminal) {
  static char output_buffer[OUTPUT_BUFFER_SIZE];
  setvbuf(stdout, output_is_terminal ? nullptr : output_buffer, output_is_terminal ? _IONBF : _IOFBF,
          OUTPUT_BUFFER_SIZE);
  setvbuf(stderr, nullptr, _IONBF, 0);
  // First, while this is the only thread: see fit_process_to_limits.
  fit_process_to_limits();
  setlocale(LC_CTYPE, "");
  progress_line_attach_terminal(output_is_terminal ? STDOUT_FILENO : -1, is_utf8_codeset(nl_langinfo(CODESET)));
  handle_interruptions();
}

int run_host_program(int argc, char** argv) {
  std::string error;
  // A command line that names no drive asks for the current directory's,
  // and there may be none: never another in its place. One that names a
  // drive or a directory, or asks for help or the version, needs none.
  if (!load_host_drives(&error) ||
      (command_line_walks_current_drive((int16_t)argc, argv) && !find_host_default_drive(&error))) {
    fprintf(stderr, PLATFORM_MESSAGE_PREFIX "%s\n", error.c_str());
    return 1;
  }
  run_startup_routines();

  // Argument 0 is there even when the caller passed no arguments at all.
  static char no_name[] = "";
  std::vector<char*> arguments(argv, argv + argc);
  if (arguments.empty()) arguments.push_back(no_name);
  arguments.push_back(nullptr);
  const int16_t status = run_entry_on_walk_thread((int)arguments.size() - 1, arguments.data());

  progress_line_flush();
  // A report that did not reach its file is no report.
  errno = 0;
  if (fflush(stdout) != 0 || ferror(stdout)) {
    fprintf(stderr, PLATFORM_MESSAGE_PREFIX "cannot write standard output%s%s\n", errno != 0 ? ": " : "",
            errno != 0 ? strerror(errno) : "");
    return 1;
  }
  return status;
}
