// The messages between the processes of one walk, over MPI: each a tag and
// bytes, received when this process looks for them (it never blocks in a
// receive, so that it answers the others while it waits), sent without
// waiting and kept until MPI is done with them.
#ifndef MORVELIN_PLATFORM_MPI_MAILBOX_H
#define MORVELIN_PLATFORM_MPI_MAILBOX_H

#include <mpi.h>

#include <list>
#include <vector>

enum MessageTag : int {
  TAG_STEAL_REQUEST = 1,  // an idle process asks for work
  TAG_WORK,               // work given to it: directories and segments
  TAG_NO_WORK,            // none to give
  TAG_LINKS,              // files of several links, for the process that owns them
  TAG_PROGRESS,           // what a process has counted so far, for the progress line
  TAG_TOKEN,              // the termination token
  TAG_DONE,               // the walk is over
};

struct Message {
  int source = -1;
  int tag = 0;
  std::vector<char> bytes;
};

class Mailbox {
 public:
  Mailbox();
  int rank() const { return rank_; }
  int ranks() const { return ranks_; }

  // The next message that has arrived, if any: false when none has.
  bool receive(Message* message);
  void send(int destination, int tag, std::vector<char> bytes);
  // Lets go of what MPI has sent.
  void let_go_of_sent();
  // Waits until everything sent has left.
  void wait_for_sends();

 private:
  struct Sending {
    MPI_Request request;
    std::vector<char> bytes;
  };
  int rank_ = 0;
  int ranks_ = 1;
  std::list<Sending> sending_;
};

#endif
