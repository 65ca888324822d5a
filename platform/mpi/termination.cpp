/*
 * Keeps what arrives as flags until idle() acts on them, so a token that reaches a busy process
 * waits there.
 */
#include "termination.h"

#include "wire.h"

Termination::Termination(Mailbox& mailbox) : mailbox_(mailbox), holding_(mailbox.rank() == 0) {}

void Termination::pass(const Token& token) {
  WireWriter wire;
  wire.put(token);
  mailbox_.send((mailbox_.rank() + 1) % mailbox_.ranks(), TAG_TOKEN, wire.take());
  holding_ = false;
  black_ = false;
}

void Termination::token_arrived(const Message& message) {
  WireReader wire(message.bytes);
  token_ = wire.get<Token>();
  holding_ = true;
  returned_ = mailbox_.rank() == 0;
}

void Termination::done_arrived() {
  done_ = true;
  // The last process sends nothing on, which ends the chain that process 0 began.
  if (mailbox_.rank() + 1 < mailbox_.ranks()) mailbox_.send(mailbox_.rank() + 1, TAG_DONE, {});
}

void Termination::idle() {
  if (!holding_ || done_) return;
  if (mailbox_.ranks() == 1) {
    done_ = true;
    return;
  }
  if (mailbox_.rank() != 0) {
    pass(Token{token_.count + count_, (uint8_t)(token_.black || black_)});
    return;
  }
  // The token process 0 starts with has been nowhere, so returned_ must be set first. If 1 sent
  // work that 2 received, +1 and -1 add up to 0, but 2 was black: another round follows.
  if (returned_ && !token_.black && !black_ && token_.count + count_ == 0) {
    done_ = true;
    mailbox_.send(1, TAG_DONE, {});
    return;
  }
  pass(Token{0, 0});
}
