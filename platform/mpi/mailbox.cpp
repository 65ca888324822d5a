#include "mailbox.h"

Mailbox::Mailbox() {
  MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
  MPI_Comm_size(MPI_COMM_WORLD, &ranks_);
}

bool Mailbox::receive(Message* message) {
  int arrived = 0;
  MPI_Status status;
  MPI_Iprobe(MPI_ANY_SOURCE, MPI_ANY_TAG, MPI_COMM_WORLD, &arrived, &status);
  if (!arrived) return false;
  int count = 0;
  MPI_Get_count(&status, MPI_BYTE, &count);
  message->source = status.MPI_SOURCE;
  message->tag = status.MPI_TAG;
  message->bytes.resize((size_t)count);
  MPI_Recv(message->bytes.data(), count, MPI_BYTE, status.MPI_SOURCE, status.MPI_TAG, MPI_COMM_WORLD,
           MPI_STATUS_IGNORE);
  return true;
}

void Mailbox::send(int destination, int tag, std::vector<char> bytes) {
  sending_.emplace_back();
  Sending& sending = sending_.back();
  sending.bytes = std::move(bytes);
  MPI_Isend(sending.bytes.data(), (int)sending.bytes.size(), MPI_BYTE, destination, tag, MPI_COMM_WORLD,
            &sending.request);
}

void Mailbox::let_go_of_sent() {
  for (auto it = sending_.begin(); it != sending_.end();) {
    int done = 0;
    MPI_Test(&it->request, &done, MPI_STATUS_IGNORE);
    it = done ? sending_.erase(it) : std::next(it);
  }
}

void Mailbox::wait_for_sends() {
  for (Sending& sending : sending_) MPI_Wait(&sending.request, MPI_STATUS_IGNORE);
  sending_.clear();
}
