// The frames of one connection after the Engine.IO prefix, through the packet decoder and, for
// every packet it completes, the packet reader as the request pipeline and the push dispatch use it.
//
// Input: frames, each a kind byte (even: text, odd: binary), a 16-bit length and that many bytes.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FuzzInput.h"
#include "net/PacketReader.h"
#include "platform/socketio/PacketCodec.h"
#include "platform/socketio/ProtocolError.h"
#include "protocol/MessageCodec.h"

namespace {

void Read(const sio::Packet& packet) {
  const PacketReader reader(packet);
  (void)reader.Code();
  (void)reader.ErrorInfo();
  for (const sio::Value& argument : reader.args) (void)PacketReader::Text(argument);
  if (packet.Type() == sio::PacketType::Event || packet.Type() == sio::PacketType::BinaryEvent) {
    try {
      (void)reader.GetNotifyEventType();
    } catch (const std::invalid_argument&) {
    }
  }
  try {
    (void)reader.GetResponseData<Protocol::LoginRes>();
  } catch (const MessageParseError&) {
  } catch (const std::runtime_error&) {  // no bytes, or a binary packet without them
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  // A small limit, so that the size check is reached.
  sio::PacketDecoder decoder(std::size_t{1} << 16);
  while (!input.Empty()) {
    const bool binary = (input.Take<std::uint8_t>() & 1) != 0;
    const std::string_view frame = input.TakeBytes(input.Take<std::uint16_t>());
    try {
      std::optional<sio::Packet> packet =
          binary ? decoder.DecodeBinary(sio::Bytes(frame.begin(), frame.end())) : decoder.DecodeText(frame);
      if (packet) Read(*packet);
    } catch (const sio::ProtocolError&) {
      if (decoder.AwaitingAttachments()) FuzzFault("the decoder keeps a packet it refused");
    }
  }
  return 0;
}
