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

// The line of the usage text that names the switches, as the DOS program,
// the simulated machine and the Windows program write it, and as the Linux
// program does.
const std::string SLASH_SWITCHES = "\t/D adds the exact slack of each block size and the files by size class.\n";
const std::string LINUX_SWITCHES =
    "\t-d, --detail adds the exact slack of each block size and the files by size class.\n";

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
