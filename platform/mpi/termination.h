// When the walk is over: every process idle and no message that could give
// one work, or that it still has to count, on its way.
//
// Dijkstra and Safra's token ring. Every process counts the messages that
// carry something to count or to do (work, files of several links,
// progress) that it sent, less those it received, and turns black when it
// receives one. A token goes round the ring 0, 1, ... and back to 0; each
// process passes it on only while it is idle, adding its count and its
// colour, and turns white. When the token comes back to process 0 white,
// with 0 white and idle too and the counts adding up to 0, nothing is left
// anywhere: 0 tells the ring it is done.
//
// Chosen over a non-blocking barrier entered once idle: a process that
// steals work after it goes idle could not leave such a barrier again,
// so it would have to stop stealing once idle, and the last busy processes
// would walk what is left alone. The ring costs each process one small
// message a round, and no process hears from all the others.
#ifndef MORVELIN_PLATFORM_MPI_TERMINATION_H
#define MORVELIN_PLATFORM_MPI_TERMINATION_H

#include <stdint.h>

#include "mailbox.h"

class Termination {
 public:
  explicit Termination(Mailbox& mailbox);

  // A message that counts was sent, or received.
  void counted_sent() { ++count_; }
  void counted_received() {
    --count_;
    black_ = true;
  }

  void token_arrived(const Message& message);
  void done_arrived();

  // This process is idle: it passes the token on if it holds it; process 0
  // finds the walk over, or starts a round.
  void idle();

  bool holds_token() const { return holding_; }
  bool done() const { return done_; }

 private:
  struct Token {
    int64_t count;
    uint8_t black;
  };
  void pass(const Token& token);

  Mailbox& mailbox_;
  int64_t count_ = 0;
  bool black_ = false;
  bool holding_ = false;
  bool returned_ = false;  // process 0: the token it sent came back
  Token token_{0, 0};
  bool done_ = false;
};

#endif
