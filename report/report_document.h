// The report as one document for scripts, in place of its text: every
// figure of the summary, the block table, the detailed sections and the
// directories left out, from the same figures the text shows.
#ifndef MORVELIN_REPORT_REPORT_DOCUMENT_H
#define MORVELIN_REPORT_REPORT_DOCUMENT_H

#include <stdint.h>

#include "../scan/scan_totals.h"
#include "../scan/unread_directories.h"
#include "detail_figures.h"
#include "statistics.h"
#include "summary.h"

struct ReportFigures {
  uint8_t letter;
  const char* root_path;
  const ScanTotals* totals;
  const FileSizeStatistics* statistics;
  const DriveSpace* space;
  const DetailFigures* detail;
  const UnreadDirectories* unread;
};

void write_report_document(const ReportFigures& figures);

#endif
