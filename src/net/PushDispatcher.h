#pragma once

#include "net/PacketReader.h"

class GameClient;

// Turns the server's pushes into game events and session changes. Main thread only.
class PushDispatcher {
 public:
  // One push: a type outside the pushes (a request or tool name) is ignored, and so are the two
  // pushes that matter to nobody. Throws for a name that is no message type and for missing or
  // unreadable bytes of a push that is read; nothing is raised then, except that a mail push has
  // already counted its unread mail.
  static void Dispatch(const PacketReader& reader);

  // Makes Dispatch the client's push handler. A push that fails is dropped with a warning in the
  // log (its name and the fault, never its bytes).
  static void Install(GameClient& client);
};
