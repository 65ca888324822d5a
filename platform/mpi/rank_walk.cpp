#include "rank_walk.h"

#include <mpi.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "link_owners.h"
#include "mailbox.h"
#include "progress_reports.h"
#include "stealing.h"
#include "termination.h"
#include "test_seams.h"
#include "work_queue.h"

namespace {

// An idle process that heard nothing sleeps, longer each time up to this,
// so that idle processes leave the processors to the busy ones.
const std::chrono::microseconds LONGEST_NAP{100};

class RankWalk {
 public:
  RankWalk(const WalkPlace& place, bool progress_shown, UnreadNotes* notes)
      : termination_(mailbox_),
        links_(mailbox_, termination_),
        stealing_(mailbox_, queue_, termination_),
        progress_(mailbox_, termination_, progress_shown, place.root_path),
        steps_(place, queue_, links_, *notes) {}

  void start_at_root(RootStart* root) {
    steps_.start_at_root(std::move(root->handle), root->identity, std::move(root->first), root->names_read);
  }

  void walk() {
    while (!termination_.done()) {
      const bool heard = take_messages();
      mailbox_.let_go_of_sent();
      if (termination_.done()) break;
      if (!queue_.empty()) {
        steps_.take(queue_.pop_newest());
        progress_.after_step();
        nap_ = std::chrono::microseconds(0);
        continue;
      }
      // Idle: what it owes the others first, then the token, then a request.
      links_.send_all();
      if (mailbox_.rank() == 0) progress_.show_if_due();
      if (!stealing_.asking()) termination_.idle();
      if (termination_.done()) break;
      const bool asked = stealing_.ask();
      if (heard || asked) {
        nap_ = std::chrono::microseconds(0);
      } else {
        nap_ = std::min(LONGEST_NAP, nap_ * 2 + std::chrono::microseconds(1));
        std::this_thread::sleep_for(nap_);
      }
    }
    finish();
    tell_share_if_asked(steps_.entries_looked_up(), steps_.directories_read());
  }

 private:
  bool take_messages() {
    bool heard = false;
    Message message;
    while (mailbox_.receive(&message)) {
      heard = true;
      switch (message.tag) {
        case TAG_STEAL_REQUEST: stealing_.request_arrived(message.source); break;
        case TAG_WORK: stealing_.work_arrived(message); break;
        case TAG_NO_WORK: stealing_.refusal_arrived(); break;
        case TAG_LINKS: links_.received(message); break;
        case TAG_PROGRESS: progress_.report_arrived(message); break;
        case TAG_TOKEN: termination_.token_arrived(message); break;
        case TAG_DONE: termination_.done_arrived(); break;
        default: break;
      }
    }
    return heard;
  }

  // Past the end a process may still wait for the answer to a request, and
  // others may still ask it: each answers until all have their answers,
  // which a barrier that each enters once it has its own tells, so that no
  // message is left on its way when the processes go on.
  void finish() {
    if (mailbox_.ranks() == 1) return;
    while (stealing_.asking()) {
      if (!take_messages()) std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    MPI_Request barrier;
    MPI_Ibarrier(MPI_COMM_WORLD, &barrier);
    for (;;) {
      int passed = 0;
      MPI_Test(&barrier, &passed, MPI_STATUS_IGNORE);
      if (passed) break;
      if (!take_messages()) std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    mailbox_.wait_for_sends();
  }

  Mailbox mailbox_;
  Termination termination_;
  WorkQueue queue_;
  LinkOwners links_;
  Stealing stealing_;
  ProgressReports progress_;
  DirectorySteps steps_;
  std::chrono::microseconds nap_{0};
};

}  // namespace

void walk_with_others(const WalkPlace& place, bool progress_shown, RootStart* root, UnreadNotes* notes) {
  RankWalk walk(place, progress_shown, notes);
  if (root != nullptr) walk.start_at_root(root);
  walk.walk();
}
