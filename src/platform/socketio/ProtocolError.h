#pragma once

#include <stdexcept>

namespace sio {

// Something the server sent breaks the Engine.IO / Socket.IO protocol: a bad frame, bad JSON, an
// unknown packet type, attachments that do not match their packet.
class ProtocolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace sio
