// MORVELIN.EXE: the program on a Windows host, where a drive is a drive
// letter.

#include "windows_api.h"

#include <string>
#include <vector>

#include "../../platform/entry.h"
#include "../../platform/errors.h"
#include "../hosted/progress_line.h"
#include "../hosted/startup.h"
#include "host_errors.h"
#include "platform_config.h"  // PLATFORM_MESSAGE_PREFIX
#include "progress_line_surface.h"
#include "standard_streams.h"
#include "text_conversion.h"

namespace {

// What a console program stopped by Ctrl-C ends with.
const UINT INTERRUPTED_STATUS = 0xC000013A;

// Ctrl-C or Ctrl-Break ends the run at once, with no report: the progress
// line is blanked so that the prompt comes back on a clean row.
BOOL WINAPI stop_on_interruption(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  progress_line_detach_from_another_thread();
  ExitProcess(INTERRUPTED_STATUS);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  progress_line_attach_console();
  SetConsoleCtrlHandler(stop_on_interruption, TRUE);
  run_startup_routines();

  // Argument 0 is there even when the caller passed no arguments at all.
  std::vector<std::string> texts;
  for (int i = 0; i < argc; ++i) texts.push_back(utf8_from_utf16(argv[i], wcslen(argv[i])));
  if (texts.empty()) texts.emplace_back();
  std::vector<char*> arguments;
  for (std::string& text : texts) arguments.push_back(&text[0]);
  arguments.push_back(nullptr);
  const int16_t status = morvelin_main((int16_t)(arguments.size() - 1), arguments.data());

  progress_line_flush();
  // A report that did not reach its file is no report.
  unsigned long error = 0;
  if (!flush_standard_output(&error)) {
    set_error_number(host_error_number(error));
    write_error_line(PLATFORM_MESSAGE_PREFIX "cannot write standard output");
    return 1;
  }
  return status;
}
