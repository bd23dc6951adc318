#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/socketio/Value.h"

namespace sio {

// Socket.IO 5 packet kinds, numbered as on the wire.
enum class PacketType : int {
  Connect = 0,
  Disconnect = 1,
  Event = 2,
  Ack = 3,
  ConnectError = 4,
  BinaryEvent = 5,
  BinaryAck = 6,
};

// One received (or locally raised) packet. Immutable and cheap to copy: handlers may keep it or hand
// it to another thread.
//
// Arguments() are the decoded arguments: for an event those after its name, for an acknowledgement
// all of them, for a connect, connect-error or local event its payload. Byte arrays stand where
// their placeholders stood; Attachments() are the same bytes in the order they arrived.
class Packet {
 public:
  Packet();
  Packet(PacketType type, std::string eventName, std::vector<Value> arguments,
         std::vector<Bytes> attachments = {}, std::optional<std::int64_t> id = std::nullopt,
         std::string nsp = "/");

  PacketType Type() const { return _contents->type; }
  bool IsBinary() const { return Type() == PacketType::BinaryEvent || Type() == PacketType::BinaryAck; }
  const std::string& Namespace() const { return _contents->nsp; }
  std::optional<std::int64_t> Id() const { return _contents->id; }
  // The event's name; empty for anything but events.
  const std::string& EventName() const { return _contents->eventName; }
  const std::vector<Value>& Arguments() const { return _contents->arguments; }
  const std::vector<Bytes>& Attachments() const { return _contents->attachments; }

 private:
  struct Contents {
    PacketType type = PacketType::Event;
    std::string nsp = "/";
    std::optional<std::int64_t> id;
    std::string eventName;
    std::vector<Value> arguments;
    std::vector<Bytes> attachments;
  };
  std::shared_ptr<const Contents> _contents;
};

}  // namespace sio
