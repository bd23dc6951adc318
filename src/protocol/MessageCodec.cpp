/*
 * Turns bytes into protobuf messages and back, and keeps negative zeros out in both directions.
 * ParseInto parses, drops unknown fields and then clears negative zeros in place. Serialize takes
 * a const message, so it cleans a copy, made only when a negative zero is present. Both clean the
 * same two message types, found by comparing descriptors.
 */
#include "protocol/MessageCodec.h"

#include <google/protobuf/stubs/logging.h>

#include <climits>
#include <cmath>
#include <memory>

#include "platform/core/Log.h"
#include "protocol.pb.h"

namespace {

// Only the lobby avatar positions are floats; no message embeds their two messages.
template <class T>
bool HasNegativeZero(const T& m) {
  return (m.x() == 0.0f && std::signbit(m.x())) || (m.y() == 0.0f && std::signbit(m.y()));
}

template <class T>
void ClearNegativeZero(T& m) {
  // -0.0f == 0.0f holds, so the test catches both zeros and the write leaves the positive one;
  // other values stay untouched.
  if (m.x() == 0.0f) m.set_x(0.0f);
  if (m.y() == 0.0f) m.set_y(0.0f);
}

template <class T>
const T* As(const google::protobuf::Message& message) {
  // Generated types have one descriptor object each, so equal pointers prove the type and make the
  // static_cast valid.
  return message.GetDescriptor() == T::descriptor() ? static_cast<const T*>(&message) : nullptr;
}

template <class T>
T* As(google::protobuf::Message& message) {
  return message.GetDescriptor() == T::descriptor() ? static_cast<T*>(&message) : nullptr;
}

void NormalizeSignedZeros(google::protobuf::Message& message) {
  if (auto* move = As<Protocol::MoveAvatarReq>(message)) ClearNegativeZero(*move);
  if (auto* notify = As<Protocol::AvatarMoveNotify>(message)) ClearNegativeZero(*notify);
}

template <class T>
std::unique_ptr<google::protobuf::Message> CopyWithoutNegativeZero(const T* message) {
  if (!message || !HasNegativeZero(*message)) return nullptr;
  auto copy = std::make_unique<T>(*message);
  ClearNegativeZero(*copy);
  return copy;
}

// A copy with its negative zeros cleared, or nothing when the message holds none.
std::unique_ptr<google::protobuf::Message> CopyWithoutNegativeZero(const google::protobuf::Message& message) {
  if (auto copy = CopyWithoutNegativeZero(As<Protocol::MoveAvatarReq>(message))) return copy;
  return CopyWithoutNegativeZero(As<Protocol::AvatarMoveNotify>(message));
}

// The runtime reports bad input (invalid UTF-8, for one) on stderr; the game log is the place.
void RouteRuntimeLog(google::protobuf::LogLevel level, const char* file, int line, const std::string& message) {
  const std::string text = std::string("protobuf ") + file + ":" + std::to_string(line) + ": " + message;
  if (level >= google::protobuf::LOGLEVEL_ERROR) {
    eng::Log::Warning(text);
  } else {
    eng::Log::Debug(text);
  }
}

}  // namespace

MessageParseError::MessageParseError(std::string typeName, std::size_t size)
    : std::runtime_error("unreadable " + typeName + " (" + std::to_string(size) + " bytes)"),
      _typeName(std::move(typeName)) {}

void MessageCodec::ParseInto(google::protobuf::Message& target, std::string_view bytes) {
  // The static runs its initialiser once, so the log handler is in place before the first parse
  // and is not set again.
  static const bool routed = (google::protobuf::SetLogHandler(&RouteRuntimeLog), true);
  (void)routed;
  // ParseFromArray takes an int, so a larger size is rejected before the cast could change it.
  const bool read = bytes.size() <= static_cast<std::size_t>(INT_MAX) &&
                    target.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
  if (!read) {
    // A failed parse can leave the fields read so far, which a caller catching the exception must
    // not see.
    target.Clear();
    throw MessageParseError(target.GetTypeName(), bytes.size());
  }
  target.DiscardUnknownFields();
  NormalizeSignedZeros(target);
}

std::string MessageCodec::Serialize(const google::protobuf::Message& message) {
  const auto normalized = CopyWithoutNegativeZero(message);
  // normalized must stay alive until the encoding is done, since source may refer to it.
  const google::protobuf::Message& source = normalized ? *normalized : message;
  std::string out;
  if (!source.SerializeToString(&out)) throw std::length_error("cannot encode " + message.GetTypeName());
  return out;
}
