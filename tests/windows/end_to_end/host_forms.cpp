/*
 * Rewrites captured program text by string edits, so that tests can compare it for equality. The
 * two conversions from the simulated machine's text turn line ends into CR LF last, because the
 * patterns they search for hold bare LFs. The conversion of the Linux program's messages changes
 * line starts only and leaves line ends alone.
 */
#include "host_forms.h"

#include "../../support/report_text.h"
#include "../../support/text_lines.h"

namespace {

const char DOS_WALK_END[] = " ...\n\r";
const char LEFT_OUT[] = "Left out: ";

bool begins_with(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

}  // namespace

std::string output_in_windows_form(const std::string& sim_output) {
  std::string output = sim_output;
  const size_t walk_end = output.find(DOS_WALK_END);
  if (walk_end != std::string::npos) {
    // sizeof counts the terminating NUL, so 7 - 2 = 5 is the offset of the '\r' in the
    // six-character mark.
    output.erase(walk_end + sizeof DOS_WALK_END - 2, 1);
    output += '\n';
  }
  return with_dos_line_ends(output);
}

std::string errors_in_windows_form(const std::string& sim_errors) {
  if (!begins_with(sim_errors, BANNER)) return with_dos_line_ends(sim_errors);
  std::string messages = sim_errors.substr(BANNER.size());
  if (begins_with(messages, "\n\a")) {
    messages = WINDOWS_MESSAGE_PREFIX + messages.substr(2) + "\n";
  } else if (begins_with(messages, std::string("\n") + LEFT_OUT)) {
    std::string lines;
    // Starts at 1 to drop the blank line's LF.
    size_t start = 1;
    while (start < messages.size()) {
      size_t end = messages.find('\n', start);
      // A last line without an LF runs to the end of the text, which also ends the loop.
      end = end == std::string::npos ? messages.size() : end + 1;
      const std::string line = messages.substr(start, end - start);
      lines += (begins_with(line, LEFT_OUT) ? WINDOWS_MESSAGE_PREFIX : "") + line;
      start = end;
    }
    messages = lines;
  }
  return with_dos_line_ends(BANNER + messages);
}

std::string with_windows_message_prefix(const std::string& linux_errors) {
  const std::string linux_prefix = "morvelin: ";
  std::string errors;
  size_t start = 0;
  while (start < linux_errors.size()) {
    size_t end = linux_errors.find('\n', start);
    end = end == std::string::npos ? linux_errors.size() : end + 1;
    std::string line = linux_errors.substr(start, end - start);
    if (begins_with(line, linux_prefix)) line = WINDOWS_MESSAGE_PREFIX + line.substr(linux_prefix.size());
    errors += line;
    start = end;
  }
  return errors;
}
