// Standard output and standard error on a Windows host, with CR LF line
// ends. To the console the text goes as UTF-16, which shows every
// character; redirected, it is converted to the console's output code page,
// or the OEM one when there is no console, as a DOS program's text would
// be. Standard output is buffered unless it is the console; anything
// pending on the progress line is painted first, so that neither overtakes
// the other on the screen.

#include "standard_streams.h"

#include <stdarg.h>
#include "windows_api.h"

#include <string>

#include "../../platform/output.h"
#include "../hosted/document_output.h"
#include "../hosted/hosted_format.h"
#include "../hosted/progress_line.h"
#include "console_handles.h"
#include "text_conversion.h"

namespace {

const size_t OUTPUT_BUFFER_SIZE = 64u << 10;

struct Stream {
  DWORD which;
  std::string pending;  // converted, not written yet
  bool failed = false;
  DWORD error = 0;
};
Stream standard_output{STD_OUTPUT_HANDLE, {}};
Stream standard_error{STD_ERROR_HANDLE, {}};

unsigned redirected_code_page() {
  const UINT console_page = GetConsoleOutputCP();
  return console_page != 0 ? console_page : GetOEMCP();
}

std::wstring with_line_ends(const std::string& text) {
  std::string ended;
  ended.reserve(text.size() + 16);
  for (char character : text) {
    if (character == '\n') ended += '\r';
    ended += character;
  }
  return utf16_from_utf8(ended);
}

void write_pending(Stream* stream) {
  const HANDLE handle = GetStdHandle(stream->which);
  size_t done = 0;
  while (done < stream->pending.size() && !stream->failed) {
    DWORD written = 0;
    const DWORD count = (DWORD)(stream->pending.size() - done);
    if (!WriteFile(handle, stream->pending.data() + done, count, &written, nullptr) || written == 0) {
      stream->failed = true;
      stream->error = GetLastError();
    }
    done += written;
  }
  stream->pending.clear();
}

void write_stream(Stream* stream, const std::string& text, bool buffered) {
  progress_line_flush();
  const HANDLE handle = GetStdHandle(stream->which);
  const std::wstring wide = with_line_ends(text);
  if (is_console(handle)) {
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), (DWORD)wide.size(), &written, nullptr);
    progress_line_follow(text.data(), text.size());
    return;
  }
  stream->pending += code_page_from_utf16(wide, redirected_code_page());
  if (!buffered || stream->pending.size() >= OUTPUT_BUFFER_SIZE) write_pending(stream);
}

}  // namespace

void print_stdout(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  write_stream(&standard_output, format_text(format, arguments), true);
  va_end(arguments);
}

void print_stderr(const char* format, ...) {
  write_pending(&standard_output);
  va_list arguments;
  va_start(arguments, format);
  write_stream(&standard_error, format_text(format, arguments), false);
  va_end(arguments);
}

// The console shows the document as any text; a file or a pipe gets its
// UTF-8 bytes as they are, LF line ends included, the same bytes as the
// Linux program writes, since a JSON reader takes no code page.
void write_document_output(const std::string& text) {
  if (is_console(GetStdHandle(standard_output.which))) {
    write_stream(&standard_output, text, true);
    return;
  }
  progress_line_flush();
  standard_output.pending += text;
  if (standard_output.pending.size() >= OUTPUT_BUFFER_SIZE) write_pending(&standard_output);
}

bool flush_standard_output(unsigned long* error) {
  write_pending(&standard_output);
  *error = standard_output.error;
  return !standard_output.failed;
}
