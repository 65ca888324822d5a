// The lines that tell, after the report, what the walk left out.
#ifndef MORVELIN_REPORT_UNREAD_LINES_H
#define MORVELIN_REPORT_UNREAD_LINES_H

#include "../scan/unread_directories.h"

// Writes to standard error one line for each directory kept in `unread`,
// with its path and reason, and one that counts the rest; nothing when the
// walk read every directory.
void print_unread_lines(const UnreadDirectories& unread);

#endif
