#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/message.h>

#include "foundation/core/ErrorRecords.h"
#include "platform/socketio/Packet.h"
#include "protocol.pb.h"
#include "protocol/EventType.h"

// Reads one received packet: the result code, error information and message bytes of an
// acknowledgement, the type and bytes of a push. Built on the main thread from what the socket
// handed over and kept only while the packet is handled.
//
// The readers of the code and the error information never throw: whatever the server sent, they
// give PacketError and an empty ErrorInfo rather than fail. The readers of types and messages
// throw, since their callers cannot go on without them.
struct PacketReader {
  sio::Packet packet;
  // The arguments the socket handed to the callback: the packet's decoded arguments. A view into
  // the packet's shared, immutable contents, so a large attachment is never copied.
  std::span<const sio::Value> args;

  explicit PacketReader(sio::Packet received) : packet(std::move(received)), args(packet.Arguments()) {}

  // The first decoded argument as a 32-bit number; PacketError when it is missing or no number
  // (a whole number, or decimal text, within 32 bits).
  Protocol::ResponseCode Code() const;

  // The second argument, as text, read as JSON {"context", "stack"}. With fewer arguments, or
  // anything unreadable, both texts are empty.
  Core::ErrorInfo ErrorInfo() const;

  // The push's type, matched exactly against the type names. Throws std::invalid_argument when
  // the name is missing or no type.
  EventType GetNotifyEventType() const;

  // The message bytes, or null when the packet carries none: the first attachment of a binary
  // event or acknowledgement (std::runtime_error when it has none), the second argument of a plain
  // acknowledgement of exactly two, the first argument of anything else. Points into the packet.
  const sio::Bytes* GetData() const;

  // The message in the bytes. Throws std::runtime_error when there are none and MessageParseError
  // when they do not parse.
  template <class T>
  T GetResponseData() const {
    T message;
    ParseData(message);
    return message;
  }
  template <class T>
  T GetNotifyData() const {
    return GetResponseData<T>();
  }

  // An argument as text: text as it is, anything else as its JSON (invalid UTF-8 replaced);
  // nothing for bytes.
  static std::optional<std::string> Text(const sio::Value& value);

 private:
  void ParseData(google::protobuf::Message& message) const;
};
