#pragma once

#include <google/protobuf/message.h>

#include <cstdint>

// Field-wise equality and a hash that agrees with it, for messages of any schema type.
class MessageEquality {
 public:
  // Messages of different types are never equal, a message always equals itself. Otherwise every
  // field must match: texts byte for byte, floats by value (so NaN matches nothing and -0.0 equals
  // 0.0), embedded messages both absent or both present and equal, repeated fields pairwise in order.
  static bool Equals(const google::protobuf::Message& a, const google::protobuf::Message& b);

  // Equal messages hash alike. Stays inside the client: its value is no contract.
  static std::int32_t Hash(const google::protobuf::Message& message);
};
