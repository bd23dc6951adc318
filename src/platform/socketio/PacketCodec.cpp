/*
 * Turns socket.io packets into text plus binary attachments and back. Encoding swaps byte arrays
 * for numbered placeholders, then writes type digit, attachment count, namespace, id and JSON in
 * that order. Decoding keeps state: DecodeText checks header and payload, then returns a packet or
 * parks it in _pending, and DecodeBinary collects frames until the announced count is reached.
 * Both paths end in Finish, which puts the bytes back and splits the payload into name and
 * arguments. Frames must therefore be fed in the order they arrived.
 */
#include "platform/socketio/PacketCodec.h"

#include <charconv>
#include <stdexcept>

#include "platform/socketio/ProtocolError.h"

namespace sio {
namespace {

bool HasBinary(const Value& value) {
  if (value.is_binary()) return true;
  if (value.is_array() || value.is_object()) {
    for (const auto& item : value) {
      if (HasBinary(item)) return true;
    }
  }
  return false;
}

// Byte arrays leave the tree for the attachment list, in depth-first order, as socket.io numbers them.
void Deconstruct(Value& value, std::vector<Bytes>& attachments) {
  if (value.is_binary()) {
    // Taken out first, because the assignment below destroys the byte array that value holds.
    Bytes bytes = std::move(static_cast<Bytes&>(value.get_binary()));
    // The size before push_back is this array's own index: the first one gets num 0.
    value = Value{{"_placeholder", true}, {"num", attachments.size()}};
    attachments.push_back(std::move(bytes));
    return;
  }
  if (value.is_array() || value.is_object()) {
    for (auto& item : value) Deconstruct(item, attachments);
  }
}

// Copies the bytes instead of moving them: the packet also hands out the attachment list, and two
// placeholders may name the same entry.
void Reconstruct(Value& value, const std::vector<Bytes>& attachments) {
  if (value.is_object()) {
    auto flag = value.find("_placeholder");
    // An object whose _placeholder is anything but true is ordinary data and is walked like any
    // other.
    if (flag != value.end() && *flag == true) {
      auto num = value.find("num");
      // The kind is tested before the value is read, since get on a string would throw the JSON
      // library's own error. With 2 attachments, num 0 and 1 pass and 2 is refused.
      if (num == value.end() || !num->is_number_integer() || *num < 0 ||
          num->get<std::uint64_t>() >= attachments.size()) {
        throw ProtocolError("socket.io packet: placeholder names no attachment");
      }
      value = Binary(attachments[num->get<std::size_t>()]);
      return;
    }
  }
  if (value.is_array() || value.is_object()) {
    for (auto& item : value) Reconstruct(item, attachments);
  }
}

// The parser itself is iterative, but walking and printing the tree are not; refuse deep nesting
// before building it.
void CheckDepth(std::string_view json) {
  // Counts brackets outside strings only and does not check that they match; the parser refuses
  // text with a stray closing bracket.
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > PacketCodec::MaxDepth) throw ProtocolError("socket.io packet: JSON nested too deeply");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

std::string Dump(const Value& data) {
  try {
    // dump() throws type_error on a string that is not valid UTF-8; callers get a standard
    // exception instead.
    return data.dump();
  } catch (const nlohmann::json::type_error&) {
    throw std::invalid_argument("socket.io packet: text arguments must be UTF-8");
  }
}

// Reads a run of decimal digits; false when there is none. Overflow is a protocol error.
template <class Int>
bool ReadNumber(std::string_view text, std::size_t& pos, Int& out, const char* what) {
  // pos moves only on success, so a caller may treat a missing number as an absent optional field.
  std::size_t end = pos;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == pos) return false;
  auto [ptr, ec] = std::from_chars(text.data() + pos, text.data() + end, out);
  if (ec != std::errc{} || ptr != text.data() + end) {
    throw ProtocolError(std::string("socket.io packet: ") + what + " out of range");
  }
  pos = end;
  return true;
}

}  // namespace

EncodedPacket PacketCodec::EncodeEvent(std::string_view name, std::vector<Value> args,
                                       std::optional<std::int64_t> id) {
  // On the wire an event is one array led by its name: "move" with arguments 1 and 2 becomes
  // 2["move",1,2].
  Value data = Value::array();
  data.push_back(std::string(name));
  for (auto& arg : args) data.push_back(std::move(arg));
  return Encode(PacketType::Event, std::move(data), id);
}

EncodedPacket PacketCodec::Encode(PacketType type, Value data, std::optional<std::int64_t> id,
                                  std::string_view nsp) {
  EncodedPacket out;
  // Settled before the type digit is written, as byte arrays change an event from 2 to 5 and an
  // ack from 3 to 6.
  const bool binary = HasBinary(data);
  if (binary && type == PacketType::Event) type = PacketType::BinaryEvent;
  if (binary && type == PacketType::Ack) type = PacketType::BinaryAck;
  if (binary) Deconstruct(data, out.attachments);

  // Event "a" with one byte array and id 7 comes out as 51-7["a",{"_placeholder":true,"num":0}].
  out.text += static_cast<char>('0' + static_cast<int>(type));
  if (type == PacketType::BinaryEvent || type == PacketType::BinaryAck) {
    out.text += std::to_string(out.attachments.size());
    out.text += '-';
  }
  // The root namespace is implied. Another one ends with a comma, which parts it from the id or
  // JSON: 2/chat,["a"].
  if (!nsp.empty() && nsp != "/") {
    out.text += nsp;
    out.text += ',';
  }
  if (id) out.text += std::to_string(*id);
  if (!data.is_discarded() && !data.is_null()) out.text += Dump(data);
  return out;
}

PacketDecoder::PacketDecoder(std::size_t maxPacketBytes) : _maxPacketBytes(maxPacketBytes) {}

std::optional<Packet> PacketDecoder::DecodeText(std::string_view text) {
  try {
    // A failure here also drops a packet still waiting for attachments, so the next text frame
    // starts afresh.
    return DecodeTextUnchecked(text);
  } catch (...) {
    _pending.reset();
    throw;
  }
}

std::optional<Packet> PacketDecoder::DecodeTextUnchecked(std::string_view text) {
  if (_pending) {
    throw ProtocolError("socket.io packet: a text frame came while " +
                        std::to_string(_pending->expected - _pending->attachments.size()) +
                        " attachment(s) were due");
  }
  if (text.empty()) throw ProtocolError("socket.io packet: empty");
  if (text[0] < '0' || text[0] > '6') {
    throw ProtocolError(std::string("socket.io packet: unknown type '") + text[0] + "'");
  }
  const auto type = static_cast<PacketType>(text[0] - '0');
  const bool binary = type == PacketType::BinaryEvent || type == PacketType::BinaryAck;
  std::size_t pos = 1;

  std::size_t expected = 0;
  if (binary) {
    if (!ReadNumber(text, pos, expected, "attachment count") || pos >= text.size() || text[pos] != '-') {
      throw ProtocolError("socket.io packet: binary packet without an attachment count");
    }
    // Comes before the reserve below, so a huge announced count cannot cause a huge allocation.
    if (expected > PacketCodec::MaxAttachments) throw ProtocolError("socket.io packet: too many attachments");
    ++pos;
  }

  std::string nsp = "/";
  if (pos < text.size() && text[pos] == '/') {
    const std::size_t comma = text.find(',', pos);
    const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
    nsp.assign(text.substr(pos, end - pos));
    // Without a comma the namespace runs to the end, as in "0/chat", and no id or payload follows.
    pos = comma == std::string_view::npos ? end : end + 1;
  }

  std::optional<std::int64_t> id;
  std::int64_t number = 0;
  // In 213["a"] the type is 2 and the id 13; without digits id stays empty.
  if (ReadNumber(text, pos, number, "ack id")) id = number;

  // Discarded stands for "no payload", which keeps it apart from a JSON null that was sent. A
  // failed parse gives the same value, so it is checked right after parsing.
  Value data(Value::value_t::discarded);
  const std::string_view json = text.substr(pos);
  if (!json.empty()) {
    CheckDepth(json);
    data = Value::parse(json, nullptr, /*allow_exceptions=*/false);
    if (data.is_discarded()) throw ProtocolError("socket.io packet: malformed JSON");
  }

  const bool hasData = !data.is_discarded();
  switch (type) {
    case PacketType::Connect:
      if (hasData && !data.is_object()) throw ProtocolError("socket.io connect packet: payload is not an object");
      break;
    case PacketType::Disconnect:
      break;
    case PacketType::ConnectError:
      if (!hasData) throw ProtocolError("socket.io connect-error packet: no payload");
      break;
    case PacketType::Event:
    case PacketType::BinaryEvent:
      // The order matters: data[0] is read only once data is known to be a non-empty array. Finish
      // relies on this check when it takes the name.
      if (!hasData || !data.is_array() || data.empty() || !data[0].is_string()) {
        throw ProtocolError("socket.io event packet: payload is not [name, ...]");
      }
      break;
    case PacketType::Ack:
    case PacketType::BinaryAck:
      if (!id) throw ProtocolError("socket.io ack packet: no ack id");
      if (!hasData || !data.is_array()) throw ProtocolError("socket.io ack packet: payload is not an array");
      break;
  }

  // A binary packet that announces 0 attachments is already complete; parking it would leave it
  // waiting for a frame that never comes.
  if (binary && expected > 0) {
    _pending = Pending{type, std::move(nsp), id, std::move(data), expected, 0, {}};
    _pending->attachments.reserve(expected);
    return std::nullopt;
  }
  return Finish(type, std::move(nsp), id, std::move(data), {});
}

std::optional<Packet> PacketDecoder::DecodeBinary(Bytes bytes) {
  if (!_pending) throw ProtocolError("socket.io packet: a binary frame came with no binary packet under way");
  // Counts the frame before storing it: with a limit of 10, frames of 6 and 5 bytes fail at the
  // second.
  _pending->bytes += bytes.size();
  if (_pending->bytes > _maxPacketBytes) {
    _pending.reset();
    throw ProtocolError("socket.io packet: attachments exceed the size limit");
  }
  _pending->attachments.push_back(std::move(bytes));
  if (_pending->attachments.size() < _pending->expected) return std::nullopt;

  // _pending is cleared before Finish, which can throw on a bad placeholder; the decoder is then
  // already free for the next packet.
  Pending done = std::move(*_pending);
  _pending.reset();
  return Finish(done.type, std::move(done.nsp), done.id, std::move(done.data), std::move(done.attachments));
}

Packet PacketDecoder::Finish(PacketType type, std::string nsp, std::optional<std::int64_t> id, Value data,
                             std::vector<Bytes> attachments) {
  // Done while the payload is still one tree, since a placeholder may sit at any depth of any
  // argument.
  if (type == PacketType::BinaryEvent || type == PacketType::BinaryAck) Reconstruct(data, attachments);

  std::string name;
  std::vector<Value> arguments;
  if (type == PacketType::Event || type == PacketType::BinaryEvent) {
    name = data[0].get<std::string>();
    arguments.reserve(data.size() - 1);
    for (std::size_t i = 1; i < data.size(); ++i) arguments.push_back(std::move(data[i]));
  } else if (type == PacketType::Ack || type == PacketType::BinaryAck) {
    arguments.reserve(data.size());
    for (auto& item : data) arguments.push_back(std::move(item));
  } else if (!data.is_discarded()) {
    // A payload that is not split becomes the single argument; without one the list stays empty.
    arguments.push_back(std::move(data));
  }
  return Packet(type, std::move(name), std::move(arguments), std::move(attachments), id, std::move(nsp));
}

}  // namespace sio
