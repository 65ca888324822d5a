// The progress line of a walk by many processes: at a terminal, process 0
// shows the files and directories that all of them have counted so far,
// a few times a second, through the console the core writes its own line
// with. Each other process tells it its counts as often, while it counts.
#ifndef MORVELIN_PLATFORM_MPI_PROGRESS_REPORTS_H
#define MORVELIN_PLATFORM_MPI_PROGRESS_REPORTS_H

#include <stdint.h>

#include <chrono>
#include <string>
#include <vector>

#include "mailbox.h"
#include "termination.h"

class ProgressReports {
 public:
  // `shown`: process 0 has a progress line, and so all report to it.
  // `root_path` (C:/) begins the line.
  ProgressReports(Mailbox& mailbox, Termination& termination, bool shown, const std::string& root_path);

  // This process has done a step of the walk: its counts are told to
  // process 0, once it is time. Told only right after a step, while it is
  // busy, so that no idle process sends anything the end of the walk
  // would have to wait for (termination.h).
  void after_step();
  // Process 0: the line shows what all have counted, once it is time.
  void show_if_due();
  void report_arrived(const Message& message);

 private:
  struct Counts {
    uint64_t files;
    uint64_t directories;
  };
  void show();

  Mailbox& mailbox_;
  Termination& termination_;
  bool shown_;
  std::string root_path_;
  std::vector<Counts> counts_;  // process 0: of each other process, as last told
  Counts told_{0, 0};
  std::chrono::steady_clock::time_point next_{};
};

#endif
