#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "net/PacketReader.h"
#include "platform/socketio/Packet.h"
#include "protocol/MessageCodec.h"

// Answers as the socket hands them to the request pipeline, for the tests of request handlers.
namespace net_test {

inline sio::Bytes Bytes(const std::string& text) { return sio::Bytes(text.begin(), text.end()); }

// Ok, with the response's bytes as the attachment.
template <class Message>
PacketReader OkAck(const Message& response) {
  const sio::Bytes bytes = Bytes(MessageCodec::Serialize(response));
  return PacketReader(sio::Packet(sio::PacketType::BinaryAck, "", {1, sio::Binary(bytes)}, {bytes}));
}

// Ok, with an empty attachment.
inline PacketReader OkAck() {
  const sio::Bytes bytes;
  return PacketReader(sio::Packet(sio::PacketType::BinaryAck, "", {1, sio::Binary(bytes)}, {bytes}));
}

// A refusal with its JSON text: the context as given and the stack "s".
inline PacketReader ErrorAck(int code, const std::string& context = "ctx") {
  return PacketReader(
      sio::Packet(sio::PacketType::Ack, "", {code, nlohmann::json{{"context", context}, {"stack", "s"}}.dump()}));
}

}  // namespace net_test
