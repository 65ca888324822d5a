#include "../platform/entry.h"

#include <string.h>

#include "../platform/console.h"
#include "../platform/drive.h"
#include "../platform/help.h"
#include "../platform/output.h"
#include "../platform/path_name.h"
#include "../report/report_drive.h"
#include "../scan/scan_totals.h"
#include "../scan/unread_directories.h"
#include "probes.h"
#include "upper_case.h"

static const char BANNER[] =
    "\nMORVELIN v" MORVELIN_VERSION " (c) 2026 the MORVELIN developers\n"
    "Reports how the files of one drive use its space.\n";

static const char USAGE[] =
    "\nUsage: %s [drive:]\n"
    "\tReports the average size of all files on drive [drive:]\n"
    "\t[drive:] defaults to the current drive.\n"
    "\tExit status: 0 complete, 1 no report, 2 directories left out.\n";

int16_t morvelin_main(int16_t argument_count, char** arguments) {
  print_stderr("%s", BANNER);

  if (argument_count > 1 && (strchr(arguments[1], '?') != 0 || is_help_option(arguments[1]))) {
    char program_name[PROGRAM_NAME_LENGTH + 1];
    path_name_part(arguments[0], program_name);
    print_stdout(USAGE, program_name);
    print_usage_notes();
    return 1;
  }

  const uint8_t letter = argument_count == 1 ? (uint8_t)(get_default_drive() + 'A')
                                             : upper_case((uint8_t)arguments[1][0]);

  scan_totals.sum_of_squares = wide_from_u64(0);
  scan_totals.total_bytes = wide_from_u64(0);
  scan_totals.directory_count = 0;
  scan_totals.file_count = 0;
  scan_totals.quiet = output_is_redirected();
  console_set_direct_output(1);

  if (!report_drive(letter)) return 1;
  // A report of less than the drive holds, for a script to tell apart.
  return unread_directories.count == 0 ? 0 : 2;
}
