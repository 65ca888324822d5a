#include "report_drive.h"

#include "../driver/probes.h"
#include "../platform/console.h"
#include "../platform/disk.h"
#include "../platform/drive.h"
#include "../platform/document.h"
#include "../platform/errors.h"
#include "../platform/find.h"
#include "../platform/output.h"
#include "../platform/walk.h"
#include "../scan/scan_directory.h"
#include "../scan/scan_totals.h"
#include "../scan/size_profile.h"
#include "../scan/unread_directories.h"
#include "block_table.h"
#include "detail_sections.h"
#include "report_document.h"
#include "statistics.h"
#include "summary.h"
#include "unread_lines.h"

static DriveSpace query_drive_space(uint8_t letter) {
  DiskFreeInfo info = {};
  get_disk_free_space((uint8_t)(letter - 0x40), &info);
  return drive_space_of(info);
}

// Names what the walk reads: the drive, or on a host the directory the
// drive stands for.
static void announce_walk(uint8_t letter) {
  const char* directory = directory_of_drive(letter);
  if (directory != 0) {
    print_stdout("\nGathering file and directory information for %s ...\n", directory);
  } else {
    print_stdout("\nGathering file and directory information for drive %c: ...\n", letter);
  }
}

int16_t report_drive(uint8_t letter, bool as_document) {
  // A constant 0 where the platform writes no documents: none of it is built.
  const bool document = PLATFORM_WRITES_DOCUMENTS && as_document;
  char root_path[4];
  print_to_buffer(root_path, sizeof root_path, "%c:%c", letter, PATH_SEPARATOR);

  if (!drive_is_valid(letter)) {
    if (PLATFORM_KEEPS_DOS_FORMS) {
      print_stderr("\n\a%c: %s", shown_drive_letter(letter), error_message_text(ERROR_NO_SUCH_DEVICE));
    } else {
      print_stderr(PLATFORM_MESSAGE_PREFIX "%c: %s\n", shown_drive_letter(letter),
                   error_message_text(ERROR_NO_SUCH_DEVICE));
    }
    return 0;
  }

  if (!document) announce_walk(letter);
#if PLATFORM_WALKS_ELSEWHERE
  const int16_t walk_status = walk_drive_elsewhere(root_path);
#else
  const int16_t walk_status = scan_directory(root_path);
#endif
  if (walk_status == 0) {
    if (PLATFORM_KEEPS_DOS_FORMS) {
      write_error_line("\a");
    } else {
      print_stderr("%s", PLATFORM_MESSAGE_PREFIX);
      print_stderr_shown(root_path);
      print_stderr(": %s\n", error_message_text(error_number()));
    }
    return 0;
  }

  // Standard output holds the document alone: the progress line is blanked
  // on the console only. A host writes no carriage return where no
  // progress line was shown to clear.
  if (document || (!PLATFORM_KEEPS_DOS_FORMS && scan_totals.quiet)) {
    console_write_from_line_start("");
  } else {
    print_stdout("\r");
  }
  console_clear_to_end_of_line();

  const FileSizeStatistics statistics = compute_statistics(scan_totals);
  const DriveSpace space = query_drive_space(letter);
  // Some kilobytes: kept out of the stack, which the walk has used.
  static DetailFigures figures;
  if (size_profile.enabled) compute_detail_figures(scan_totals, size_profile, space.allocation_unit, &figures);
  if (document) {
    const ReportFigures report = {letter, root_path, &scan_totals, &statistics, &space, &figures, &unread_directories};
    write_report_document(report);
  } else {
    print_summary(scan_totals, statistics, space);
    print_block_table(statistics.average_size, space.allocation_unit);
    if (size_profile.enabled) print_detail_sections(figures);
    // DOS's prompt starts a row of its own; a host's takes the text's end.
    if (!PLATFORM_KEEPS_DOS_FORMS) print_stdout("\n");
  }
  print_unread_lines(unread_directories);
  return walk_status;
}
