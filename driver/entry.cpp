#include "../platform/entry.h"

#include <string.h>

#include "../platform/drive.h"
#include "../platform/help.h"
#include "../platform/output.h"
#include "../platform/path_name.h"
#include "../report/report_drive.h"
#include "../scan/scan_totals.h"
#include "../scan/size_profile.h"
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

// What the command line asks for: the first word that is no switch names
// the drive or asks for help, and the switches add to the report.
struct CommandLine {
  const char* drive_word;  // null: the current drive
  const char* second_word;  // a second drive: DOS ignores it, a host refuses it
  const char* help_word;  // asks for the usage text
  bool given[SWITCHES];
  const char* wrong_switch;  // unknown, or given twice
  bool wrong_twice;
};

static CommandLine read_command_line(int16_t argument_count, char** arguments) {
  CommandLine line = {};
  // Past a host's end of the options every word names a drive or directory.
  bool options_ended = false;
  for (int16_t i = 1; i < argument_count; ++i) {
    const char* word = arguments[i];
    // A word with a question mark asks for help, whatever its form.
    const bool asks_help = !options_ended && strchr(word, '?') != 0;
    if (!PLATFORM_KEEPS_DOS_FORMS && !options_ended && is_help_option(word)) {
      // A host's own request for help is one wherever it stands.
      if (line.help_word == 0) line.help_word = word;
      continue;
    }
    const int16_t which = options_ended || asks_help ? (int16_t)NO_SWITCH : switch_of(word);
    if (which == SWITCH_END_OF_OPTIONS) {
      options_ended = true;
    } else if (which == NO_SWITCH) {
      if (line.drive_word == 0) {
        line.drive_word = word;
        if (asks_help && line.help_word == 0) line.help_word = word;
      } else if (line.second_word == 0) {
        line.second_word = word;
      }
    } else if (line.wrong_switch == 0 && (which == SWITCH_UNKNOWN || line.given[which])) {
      line.wrong_switch = word;
      line.wrong_twice = which != SWITCH_UNKNOWN;
    } else if (which != SWITCH_UNKNOWN) {
      line.given[which] = true;
    }
  }
  return line;
}

int16_t command_line_walks_current_drive(int16_t argument_count, char** arguments) {
  const CommandLine line = read_command_line(argument_count, arguments);
  return line.drive_word == 0 && line.help_word == 0 && line.wrong_switch == 0 && !line.given[SWITCH_VERSION];
}

int16_t morvelin_main(int16_t argument_count, char** arguments) {
  print_stderr("%s", BANNER);

  const CommandLine line = read_command_line(argument_count, arguments);
  char program_name[PROGRAM_NAME_LENGTH + 1];
  if (line.help_word != 0) {
    path_name_part(arguments[0], program_name);
    print_stdout(USAGE, program_name);
    print_usage_notes();
    // A host's own request for help is answered as its programs answer it.
    return strchr(line.help_word, '?') != 0 ? 1 : 0;
  }
  if (line.wrong_switch != 0) {
    print_wrong_switch(line.wrong_switch, line.wrong_twice);
    return 1;
  }
  if (!PLATFORM_KEEPS_DOS_FORMS && line.given[SWITCH_VERSION]) {
    path_name_part(arguments[0], program_name);
    print_stdout("%s " MORVELIN_VERSION "\n", program_name);
    return 0;
  }
  // A second drive would go unreported: a host's user is told so.
  if (!PLATFORM_KEEPS_DOS_FORMS && line.second_word != 0) {
    print_stderr(PLATFORM_MESSAGE_PREFIX "one drive or directory at a time, not also ");
    print_stderr_shown(line.second_word);
    print_stderr("\n");
    return 1;
  }

  uint8_t letter = 0;
  if (line.drive_word == 0) {
    letter = (uint8_t)(get_default_drive() + 'A');
  } else {
    const int16_t named = directory_drive_of(line.drive_word, &letter);
    if (named == WORD_NAMES_NO_WALKABLE_DIRECTORY) return 1;
    if (named == WORD_NAMES_DRIVE) letter = upper_case((uint8_t)line.drive_word[0]);
  }

  scan_totals.sum_of_squares = wide_from_u64(0);
  scan_totals.total_bytes = wide_from_u64(0);
  scan_totals.directory_count = 0;
  scan_totals.file_count = 0;
  scan_totals.quiet = output_is_redirected();
  // The document holds the detailed sections' figures too.
  unread_directories.count = 0;
  if (line.given[SWITCH_DETAIL] || line.given[SWITCH_DOCUMENT]) {
    size_profile_start();
  } else {
    size_profile.enabled = false;
  }

  if (!report_drive(letter, line.given[SWITCH_DOCUMENT])) return 1;
  // A report of less than the drive holds, for a script to tell apart.
  return unread_directories.count == 0 ? 0 : 2;
}
