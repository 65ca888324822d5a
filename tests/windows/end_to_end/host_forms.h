// The simulated machine's texts, which keep DOS's forms, as the Windows
// program writes them: the same report, and only these differences.
#ifndef MORVELIN_TESTS_WINDOWS_END_TO_END_HOST_FORMS_H
#define MORVELIN_TESTS_WINDOWS_END_TO_END_HOST_FORMS_H

#include <string>

// Standard output of a redirected run: no carriage return after the walk,
// where no progress line was shown; a line feed after the report's last
// line; CR LF line ends.
std::string output_in_windows_form(const std::string& sim_output);

// Standard error: each message after the banner begins with "MORVELIN: "
// and ends in a line feed, without DOS's bell and the blank line before it;
// CR LF line ends.
std::string errors_in_windows_form(const std::string& sim_errors);

// The Linux program's messages as the Windows program's: its name as
// Windows writes it before each.
std::string with_windows_message_prefix(const std::string& linux_errors);

#endif
