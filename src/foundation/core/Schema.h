#pragma once

#include <string_view>

namespace Core {

// Marks of the server's shared document schema. The records that mirror a stored document list
// their marked fields; no client code reads them.
enum class FieldMark : unsigned {
  None = 0,
  MongoObjectId = 1,  // a document identifier, or a list of them
  Date = 2,           // milliseconds since 1970-01-01 UTC
  Optional = 4,       // may be missing from the document
};

constexpr FieldMark operator|(FieldMark a, FieldMark b) {
  return static_cast<FieldMark>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasMark(FieldMark marks, FieldMark mark) {
  return (static_cast<unsigned>(marks) & static_cast<unsigned>(mark)) != 0;
}

struct FieldSchema {
  std::string_view field;
  FieldMark marks;
};

namespace Mark {
inline constexpr FieldMark Id = FieldMark::MongoObjectId;
inline constexpr FieldMark Date = FieldMark::Date;
inline constexpr FieldMark Opt = FieldMark::Optional;
}  // namespace Mark

}  // namespace Core
