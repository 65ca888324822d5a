#include "progress_reports.h"

#include <stdio.h>

#include "../../platform/console.h"
#include "../../scan/scan_totals.h"
#include "wire.h"

namespace {

// A few times a second: the line is read by a person, and every report is
// a message to process 0.
const std::chrono::milliseconds INTERVAL{250};

}  // namespace

ProgressReports::ProgressReports(Mailbox& mailbox, Termination& termination, bool shown,
                                 const std::string& root_path)
    : mailbox_(mailbox),
      termination_(termination),
      shown_(shown),
      root_path_(root_path),
      counts_((size_t)mailbox.ranks(), Counts{0, 0}) {}

void ProgressReports::after_step() {
  if (!shown_) return;
  if (mailbox_.rank() == 0) {
    show_if_due();
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) return;
  next_ = now + INTERVAL;
  const Counts counts{scan_totals.file_count, scan_totals.directory_count};
  if (counts.files == told_.files && counts.directories == told_.directories) return;
  told_ = counts;
  WireWriter wire;
  wire.put(counts);
  termination_.counted_sent();
  mailbox_.send(0, TAG_PROGRESS, wire.take());
}

void ProgressReports::show_if_due() {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) return;
  next_ = now + INTERVAL;
  show();
}

void ProgressReports::report_arrived(const Message& message) {
  termination_.counted_received();
  WireReader wire(message.bytes);
  counts_[(size_t)message.source] = wire.get<Counts>();
}

void ProgressReports::show() {
  Counts all{scan_totals.file_count, scan_totals.directory_count};
  for (size_t rank = 1; rank < counts_.size(); ++rank) {
    all.files += counts_[rank].files;
    all.directories += counts_[rank].directories;
  }
  char line[128];
  snprintf(line, sizeof line, "%llu files, %llu directories", (unsigned long long)all.files,
           (unsigned long long)all.directories);
  console_write_from_line_start((root_path_ + "  " + line).c_str());
  console_clear_to_end_of_line();
}
