// The program's own texts that every end-to-end test expects, as the
// Linux program and the simulated machine write them (LF line ends;
// with_dos_line_ends in text_lines.h gives the DOS and Windows form).
#ifndef MORVELIN_TESTS_SUPPORT_REPORT_TEXT_H
#define MORVELIN_TESTS_SUPPORT_REPORT_TEXT_H

#include <string>

// Standard error's first lines.
const std::string BANNER =
    "\nMORVELIN v" MORVELIN_VERSION " (c) 2026 the MORVELIN developers\n"
    "Reports how the files of one drive use its space.\n";

// Standard output's first line on a run that walks drive `letter`.
inline std::string announcement(char letter) {
  return std::string("\nGathering file and directory information for drive ") + letter + ": ...\n";
}

// Standard output's first line on a host's run that walks the directory
// `directory` (a folder, on Windows) that the command line named.
inline std::string directory_announcement(const std::string& directory) {
  return "\nGathering file and directory information for " + directory + " ...\n";
}

// Before each of the Windows program's messages.
const std::string WINDOWS_MESSAGE_PREFIX = "MORVELIN: ";

// The lines of the usage text that name the switches, as the DOS program
// and the simulated machine write them, as the Windows program does, which
// writes documents too, and as the Linux program does.
const std::string SLASH_SWITCHES = "\t/D adds the exact slack of each block size and the files by size class.\n";
const std::string WINDOWS_SWITCHES =
    SLASH_SWITCHES + "\t/J writes all of the report, /D's sections too, as one JSON document instead.\n";
// The Windows program's line after its switches.
const std::string WINDOWS_FOLDER_NOTE = "\tA folder instead of [drive:] (C:\\GAMES, . or ..) reports its tree.\n";
const std::string LINUX_SWITCHES =
    "\t-d, --detail adds the exact slack of each block size and the files by size class.\n"
    "\t-j, --json writes all of the report, -d's sections too, as one JSON document instead.\n"
    "\t-h, --help writes this text; --version the program's version.\n"
    "\tA directory instead of [drive:] (a word with \"/\", or . or ..) reports its tree.\n";

// The Linux program's messages, each a line of standard error after the
// banner.
const std::string LINUX_PREFIX = "morvelin: ";
inline std::string linux_left_out(const std::string& path, const std::string& reason) {
  return LINUX_PREFIX + "Left out: " + path + ": " + reason + "\n";
}
inline std::string linux_unknown_option(const std::string& word) {
  return LINUX_PREFIX + "option '" + word + "' is unknown; morvelin --help lists the options\n";
}
inline std::string linux_option_twice(const std::string& word) {
  return LINUX_PREFIX + "option '" + word + "' given twice\n";
}

// Standard output after a request for help, for the program named `name`
// whose switches `switches` names, before what the platform adds after.
inline std::string usage_text(const std::string& name, const std::string& switches) {
  return "\nUsage: " + name +
         " [drive:]\n\tReports the average size of all files on drive [drive:]\n"
         "\t[drive:] defaults to the current drive.\n"
         "\tExit status: 0 complete, 1 no report, 2 directories left out.\n" +
         switches;
}

#endif
