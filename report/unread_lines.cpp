#include "unread_lines.h"

#include "../numfmt/numfmt.h"
#include "../platform/errors.h"
#include "../platform/output.h"

static const char LEFT_OUT[] = PLATFORM_MESSAGE_PREFIX "Left out: ";

void print_unread_lines(const UnreadDirectories& unread) {
  if (unread.count == 0) return;
  const uint16_t kept = unread_directories_kept(unread);
  // Under DOS the report's last line has no line end of its own.
  if (PLATFORM_KEEPS_DOS_FORMS) print_stderr("\n");
  for (uint16_t i = 0; i < kept; ++i) {
    print_stderr(LEFT_OUT);
    print_stderr_shown(unread.kept[i].path);
    print_stderr(": %s\n", error_message_text(unread.kept[i].error));
  }
  if (unread.count > kept) {
    print_stderr("%s%s more\n", LEFT_OUT, format_grouped_wide(wide_from_u64(unread.count - kept), 0));
  }
}
