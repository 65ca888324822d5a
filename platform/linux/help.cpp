// The options of the Linux program, and the usage notes, which list the
// drives with the directories they stand for.

#include <string.h>

#include "../../platform/help.h"
#include "../../platform/output.h"
#include "host_drives.h"
#include "platform_config.h"  // HOST_PROGRAM_NAME, PLATFORM_MESSAGE_PREFIX
#include "../hosted/safe_text.h"

int16_t switch_of(const char* argument) {
  if (argument[0] != '-' || argument[1] == '\0' || is_help_option(argument)) return NO_SWITCH;
  if (strcmp(argument, "-d") == 0 || strcmp(argument, "--detail") == 0) return SWITCH_DETAIL;
  if (strcmp(argument, "-j") == 0 || strcmp(argument, "--json") == 0) return SWITCH_DOCUMENT;
  if (strcmp(argument, "--version") == 0) return SWITCH_VERSION;
  if (strcmp(argument, "--") == 0) return SWITCH_END_OF_OPTIONS;
  return SWITCH_UNKNOWN;
}

void print_wrong_switch(const char* word, int16_t given_twice) {
  print_stderr(PLATFORM_MESSAGE_PREFIX "option '");
  print_stderr_shown(word);
  print_stderr(given_twice ? "' given twice\n" : "' is unknown; " HOST_PROGRAM_NAME " --help lists the options\n");
}

void print_usage_notes() {
  print_stdout("\t-d, --detail adds the exact slack of each block size and the files by size class.\n");
  print_stdout("\t-j, --json writes all of the report, -d's sections too, as one JSON document instead.\n");
  print_stdout("\t-h, --help writes this text; --version the program's version.\n");
  print_stdout("\tA directory instead of [drive:] (a word with \"/\", or . or ..) reports its tree.\n");
  const DriveTable& table = host_drives();
  print_stdout("\nDrives:\n");
  for (int drive = 0; drive < DRIVE_LETTERS; ++drive) {
    if (table.drives[drive].present) {
      print_stdout("%c:  %s\n", 'A' + drive, shown_safely(table.drives[drive].root).c_str());
    }
  }
}
