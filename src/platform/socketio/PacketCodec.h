#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/socketio/Packet.h"
#include "platform/socketio/Value.h"

namespace sio {

// A Socket.IO packet as it goes out: the text frame (without the Engine.IO message prefix) and the
// binary frames that follow it, one per attachment, in placeholder order.
struct EncodedPacket {
  std::string text;
  std::vector<Bytes> attachments;
};

class PacketCodec {
 public:
  // Deeper JSON than this is refused: nothing the game sends nests so far, and it bounds the work
  // (and the stack) that a hostile packet can cost.
  static constexpr int MaxDepth = 64;
  static constexpr std::size_t MaxAttachments = 1024;

  // An event: data is [name, args...]. Byte arrays anywhere in args become placeholders and
  // attachments, and the packet becomes a binary event. Throws std::invalid_argument for text that is
  // not UTF-8.
  static EncodedPacket EncodeEvent(std::string_view name, std::vector<Value> args,
                                   std::optional<std::int64_t> id = std::nullopt);

  // Any packet; a discarded or null data is left out. Event and Ack turn binary when data holds bytes.
  static EncodedPacket Encode(PacketType type, Value data, std::optional<std::int64_t> id = std::nullopt,
                              std::string_view nsp = "/");
};

// Reassembles packets from the frames of one connection. A binary packet is complete once all its
// attachments have arrived. Throws ProtocolError for anything malformed and then starts afresh.
class PacketDecoder {
 public:
  explicit PacketDecoder(std::size_t maxPacketBytes = std::size_t{16} << 20);

  // A Socket.IO packet's text (without the Engine.IO prefix); nothing while attachments are due.
  std::optional<Packet> DecodeText(std::string_view text);
  // The next attachment of the binary packet under way.
  std::optional<Packet> DecodeBinary(Bytes bytes);

  bool AwaitingAttachments() const { return _pending.has_value(); }
  void Reset() { _pending.reset(); }

 private:
  struct Pending {
    PacketType type = PacketType::BinaryEvent;
    std::string nsp;
    std::optional<std::int64_t> id;
    Value data;
    std::size_t expected = 0;
    std::size_t bytes = 0;
    std::vector<Bytes> attachments;
  };

  std::optional<Packet> DecodeTextUnchecked(std::string_view text);
  static Packet Finish(PacketType type, std::string nsp, std::optional<std::int64_t> id, Value data,
                       std::vector<Bytes> attachments);

  std::size_t _maxPacketBytes;
  std::optional<Pending> _pending;
};

}  // namespace sio
