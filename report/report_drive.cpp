#include "report_drive.h"

#include "../driver/probes.h"
#include "../platform/console.h"
#include "../platform/disk.h"
#include "../platform/errors.h"
#include "../platform/find.h"
#include "../platform/output.h"
#include "../scan/scan_directory.h"
#include "../scan/scan_totals.h"
#include "../scan/size_profile.h"
#include "../scan/unread_directories.h"
#include "block_table.h"
#include "detail_sections.h"
#include "statistics.h"
#include "summary.h"
#include "unread_lines.h"

static DriveSpace query_drive_space(uint8_t letter) {
  DiskFreeInfo info = {};
  get_disk_free_space((uint8_t)(letter - 0x40), &info);
  return drive_space_of(info);
}

int16_t report_drive(uint8_t letter) {
  char root_path[4];
  print_to_buffer(root_path, sizeof root_path, "%c:%c", letter, PATH_SEPARATOR);

  if (!drive_is_valid(letter)) {
    print_stderr("\n\a%c: %s", shown_drive_letter(letter), error_message_text(ERROR_NO_SUCH_DEVICE));
    return 0;
  }

  print_stdout("\nGathering file and directory information for drive %c: ...\n", letter);
  const int16_t walk_status = scan_directory(root_path);
  if (walk_status == 0) {
    write_error_line("\a");
    return 0;
  }

  print_stdout("\r");
  console_clear_to_end_of_line();

  const FileSizeStatistics statistics = compute_statistics(scan_totals);
  const DriveSpace space = query_drive_space(letter);
  print_summary(scan_totals, statistics, space);
  print_block_table(statistics.average_size, space.allocation_unit);
  if (size_profile.enabled) {
    // Some kilobytes: kept out of the stack, which the walk has used.
    static DetailFigures figures;
    compute_detail_figures(scan_totals, size_profile, space.allocation_unit, &figures);
    print_detail_sections(figures);
  }
  print_unread_lines(unread_directories);
  return walk_status;
}
