#pragma once

#include <google/protobuf/message.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// Bytes that are no message of the expected type: data that ends inside a field, a length past the
// end, a tag or field number 0, a stray end-group tag, nesting too deep, invalid UTF-8 in a text
// field. The caller treats the message as unreadable.
class MessageParseError : public std::runtime_error {
 public:
  MessageParseError(std::string typeName, std::size_t size);

  const std::string& TypeName() const { return _typeName; }

 private:
  std::string _typeName;
};

// The one way the client reads and writes wire messages.
//
// Reading drops every field the message does not know, including a known number arriving with
// another wire type, so a parsed message never re-sends what it did not understand. A float that
// holds negative zero counts as its default: it is neither kept nor written, as the server expects.
class MessageCodec {
 public:
  template <class T>
  static T Parse(std::string_view bytes) {
    T message;
    ParseInto(message, bytes);
    return message;
  }

  template <class T>
  static T Parse(std::span<const std::uint8_t> bytes) {
    return Parse<T>(AsText(bytes));
  }

  // Replaces the content of target with the message read from bytes. On failure target is left
  // empty and MessageParseError is thrown.
  static void ParseInto(google::protobuf::Message& target, std::string_view bytes);

  // The encoding: fields in ascending number, defaults left out; an all-default message is empty.
  static std::string Serialize(const google::protobuf::Message& message);

 private:
  static std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  }
};
