#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <memory>
#include <string_view>
#include <vector>

// Messages of the schema built by name, for tables of cases and for checks over every message.
class SampleMessages {
 public:
  // Every message of the schema, in schema order.
  static std::vector<const google::protobuf::Descriptor*> All();

  static const google::protobuf::Descriptor& Find(std::string_view typeName);

  // An empty message of the named type ("Card" or "Protocol.Card").
  static std::unique_ptr<google::protobuf::Message> Empty(std::string_view typeName);

  // A message of the named type filled from text format: FromText("Card", R"(id: "a" type: 3)").
  static std::unique_ptr<google::protobuf::Message> FromText(std::string_view typeName, std::string_view text);

  // Every field set to a value that is not its default, lists with two elements, embedded
  // messages filled the same way: the same message on every call.
  static std::unique_ptr<google::protobuf::Message> Filled(const google::protobuf::Descriptor& type);
};
