// The command line on a Windows host: the slash switches, and "-" words
// as switches too; the usage notes list the drives with their kinds.

#include "windows_api.h"

#include "../../platform/help.h"
#include "../../platform/output.h"
#include "../dos_windows/slash_switches.h"
#include "drive_letters.h"

namespace {

const char* drive_kind(UINT type) {
  switch (type) {
    case DRIVE_REMOVABLE: return "removable";
    case DRIVE_FIXED: return "fixed";
    case DRIVE_REMOTE: return "network";
    case DRIVE_CDROM: return "CD-ROM";
    case DRIVE_RAMDISK: return "RAM disk";
    default: return nullptr;
  }
}

}  // namespace

// A word that begins with "-" is a switch in another system's form, which
// Windows' programs take for a switch too: unknown, unless it asks for
// help. It is never a drive "-".
int16_t switch_of(const char* argument) {
  if (argument[0] == '-') return is_help_option(argument) ? NO_SWITCH : SWITCH_UNKNOWN;
  return slash_switch_of(argument);
}

void print_usage_notes() {
  print_slash_switch_notes();
  print_stdout("\tA folder instead of [drive:] (C:\\GAMES, . or ..) reports its tree.\n");
  print_stdout("\nDrives:\n");
  for (unsigned drive = 0; drive < DRIVE_LETTERS; ++drive) {
    const char* kind = drive_kind(GetDriveTypeW(drive_root(drive).c_str()));
    if (kind != nullptr) print_stdout("%c:  %s\n", 'A' + drive, kind);
  }
}

void print_wrong_switch(const char* word, int16_t given_twice) {
  print_stderr("MORVELIN: switch ");
  print_stderr_shown(word);
  print_stderr(given_twice ? " given twice\n" : " is unknown; MORVELIN /? lists the switches\n");
}
