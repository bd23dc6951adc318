/*
 * Reads the parts of a received packet: the result code or push name in the first argument, the
 * error details in the second, and the message bytes wherever the packet kind carries them. Code
 * and ErrorInfo fall back to a default on bad input, while GetNotifyEventType and ParseData throw.
 */
#include "net/PacketReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "protocol/MessageCodec.h"

namespace {

// Accepts an integer, a whole-valued float or decimal text, provided it fits 32 bits; anything
// else gives none.
std::optional<std::int32_t> ToInt32(const sio::Value& value) {
  constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
  constexpr auto highest = std::numeric_limits<std::int32_t>::max();
  if (value.is_number_integer()) {
    // Unsigned values above the signed range read as huge, not as negative.
    if (value.is_number_unsigned()) {
      const auto number = value.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(highest)) return std::nullopt;
      return static_cast<std::int32_t>(number);
    }
    const auto number = value.get<std::int64_t>();
    if (number < lowest || number > highest) return std::nullopt;
    return static_cast<std::int32_t>(number);
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // The range is tested before the cast, since converting a double that does not fit is
    // undefined. 3.0 passes as 3; 3.5, NaN and infinity are refused.
    if (!std::isfinite(number) || number != std::trunc(number) || number < lowest || number > highest) {
      return std::nullopt;
    }
    return static_cast<std::int32_t>(number);
  }
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character it cannot use, so the end has to be checked: "12a"
    // would otherwise read as 12. A leading space or plus sign is refused too.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return number;
  }
  return std::nullopt;
}

}  // namespace

// A string comes back without quotes, any other value as its compact JSON, and bytes as none.
// Invalid UTF-8 inside is replaced, because dump() would throw on it by default.
std::optional<std::string> PacketReader::Text(const sio::Value& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_binary()) return std::nullopt;
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Protocol::ResponseCode PacketReader::Code() const {
  const auto& arguments = packet.Arguments();
  if (arguments.empty()) return Protocol::PacketError;
  const auto code = ToInt32(arguments.front());
  // The number is not checked against the known codes, so callers must expect values that the enum
  // does not name.
  return code ? static_cast<Protocol::ResponseCode>(*code) : Protocol::PacketError;
}

Core::ErrorInfo PacketReader::ErrorInfo() const {
  try {
    std::string text;
    if (args.size() > 1) {
      auto converted = Text(args[1]);
      if (!converted) return {};
      text = std::move(*converted);
    }
    // Details may arrive as JSON text or as an object, which Text has just turned into such text.
    // Without a second argument the empty text fails to parse and the default record is returned.
    return nlohmann::json::parse(text).get<Core::ErrorInfo>();
  } catch (const std::exception&) {
    return {};
  }
}

EventType PacketReader::GetNotifyEventType() const {
  const auto& arguments = packet.Arguments();
  if (arguments.empty()) throw std::invalid_argument("a push without its type name");
  const auto name = Text(arguments.front());
  if (!name) throw std::invalid_argument("a push whose type name is bytes");
  return EventTypeExtensions::Parse(*name);
}

// Attachments take precedence, and only the first is used. Otherwise an acknowledgement must be
// exactly a code and bytes, and other packets carry the bytes as their first argument. Null means
// no body; the pointer refers to the packet's own data and must not outlive it.
const sio::Bytes* PacketReader::GetData() const {
  const auto& arguments = packet.Arguments();
  if (packet.IsBinary()) {
    if (packet.Attachments().empty()) throw std::runtime_error("a binary packet without attachments");
    return &packet.Attachments().front();
  }
  if (packet.Type() == sio::PacketType::Ack) {
    if (arguments.size() == 2 && arguments[1].is_binary()) return &sio::AsBytes(arguments[1]);
    return nullptr;
  }
  if (!arguments.empty() && arguments.front().is_binary()) return &sio::AsBytes(arguments.front());
  return nullptr;
}

void PacketReader::ParseData(google::protobuf::Message& message) const {
  const sio::Bytes* bytes = GetData();
  // Only absent bytes are an error here; a body of length zero still goes to the codec.
  if (!bytes) throw std::runtime_error("no message bytes for " + message.GetTypeName());
  MessageCodec::ParseInto(message, {reinterpret_cast<const char*>(bytes->data()), bytes->size()});
}
