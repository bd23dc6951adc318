/*
 * Walks two messages field by field through protobuf reflection to compare them, and one message
 * to hash it. FieldValue hides the difference between a singular field and a list element, so
 * ValuesEqual and ValueHash need one switch each on the field's C++ type. Embedded messages lead
 * back into MessagesEqual and MessageHash, which makes both walks recursive. The two walks must
 * stay in step: whatever counts as equal has to hash alike.
 */
#include "protocol/MessageEquality.h"

#include <functional>
#include <string>

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// One element of a field through reflection: the singular value, or element `index` of a list.
class FieldValue {
 public:
  // index matters only for repeated fields; callers pass 0 for a singular one. The message has to
  // outlive this object, and the accessor called must fit the field's cpp_type, since reflection
  // treats a mismatch as a fatal error.
  FieldValue(const Message& m, const FieldDescriptor& f, int index)
      : _m(m), _r(*m.GetReflection()), _f(f), _index(index) {}

  std::int32_t Int32() const { return _f.is_repeated() ? _r.GetRepeatedInt32(_m, &_f, _index) : _r.GetInt32(_m, &_f); }
  std::uint32_t UInt32() const {
    return _f.is_repeated() ? _r.GetRepeatedUInt32(_m, &_f, _index) : _r.GetUInt32(_m, &_f);
  }
  std::int64_t Int64() const { return _f.is_repeated() ? _r.GetRepeatedInt64(_m, &_f, _index) : _r.GetInt64(_m, &_f); }
  std::uint64_t UInt64() const {
    return _f.is_repeated() ? _r.GetRepeatedUInt64(_m, &_f, _index) : _r.GetUInt64(_m, &_f);
  }
  float Float() const { return _f.is_repeated() ? _r.GetRepeatedFloat(_m, &_f, _index) : _r.GetFloat(_m, &_f); }
  double Double() const { return _f.is_repeated() ? _r.GetRepeatedDouble(_m, &_f, _index) : _r.GetDouble(_m, &_f); }
  bool Bool() const { return _f.is_repeated() ? _r.GetRepeatedBool(_m, &_f, _index) : _r.GetBool(_m, &_f); }
  int Enum() const { return _f.is_repeated() ? _r.GetRepeatedEnumValue(_m, &_f, _index) : _r.GetEnumValue(_m, &_f); }
  const Message& Sub() const {
    return _f.is_repeated() ? _r.GetRepeatedMessage(_m, &_f, _index) : _r.GetMessage(_m, &_f);
  }
  // The result may refer to the message's own string or to scratch, depending on how the field is
  // stored, so scratch must live as long as the result is used.
  const std::string& String(std::string& scratch) const {
    return _f.is_repeated() ? _r.GetRepeatedStringReference(_m, &_f, _index, &scratch)
                            : _r.GetStringReference(_m, &_f, &scratch);
  }

 private:
  const Message& _m;
  const Reflection& _r;
  const FieldDescriptor& _f;
  int _index;
};

bool MessagesEqual(const Message& a, const Message& b);
std::uint32_t MessageHash(const Message& message);

bool ValuesEqual(const FieldValue& a, const FieldValue& b, FieldDescriptor::CppType type) {
  switch (type) {
    case FieldDescriptor::CPPTYPE_INT32:
      return a.Int32() == b.Int32();
    case FieldDescriptor::CPPTYPE_UINT32:
      return a.UInt32() == b.UInt32();
    case FieldDescriptor::CPPTYPE_INT64:
      return a.Int64() == b.Int64();
    case FieldDescriptor::CPPTYPE_UINT64:
      return a.UInt64() == b.UInt64();
    case FieldDescriptor::CPPTYPE_FLOAT:
      return a.Float() == b.Float();
    case FieldDescriptor::CPPTYPE_DOUBLE:
      return a.Double() == b.Double();
    case FieldDescriptor::CPPTYPE_BOOL:
      return a.Bool() == b.Bool();
    case FieldDescriptor::CPPTYPE_ENUM:
      return a.Enum() == b.Enum();
    case FieldDescriptor::CPPTYPE_STRING: {
      std::string sa, sb;
      return a.String(sa) == b.String(sb);
    }
    case FieldDescriptor::CPPTYPE_MESSAGE:
      return MessagesEqual(a.Sub(), b.Sub());
  }
  return false;
}

// Mixes the upper half in so that it counts too. Widening to 64 bits first keeps the shift by 32
// valid where size_t has only 32 bits; there the upper half is 0 and h comes out unchanged.
std::uint32_t Fold(std::size_t h) {
  return static_cast<std::uint32_t>(h) ^ static_cast<std::uint32_t>(static_cast<std::uint64_t>(h) >> 32);
}

// For 0x100000002 the halves are 1 and 2, giving 3. The signed value -1 has two equal halves and
// gives 0, the same as a default, so equal hashes do not prove equal values.
std::uint32_t Fold64(std::uint64_t v) { return static_cast<std::uint32_t>(v) ^ static_cast<std::uint32_t>(v >> 32); }

// A value at its default hashes to 0, which leaves the message hash as it is.
std::uint32_t ValueHash(const FieldValue& v, FieldDescriptor::CppType type) {
  switch (type) {
    case FieldDescriptor::CPPTYPE_INT32:
      return static_cast<std::uint32_t>(v.Int32());
    case FieldDescriptor::CPPTYPE_UINT32:
      return v.UInt32();
    case FieldDescriptor::CPPTYPE_INT64:
      return Fold64(static_cast<std::uint64_t>(v.Int64()));
    case FieldDescriptor::CPPTYPE_UINT64:
      return Fold64(v.UInt64());
    case FieldDescriptor::CPPTYPE_FLOAT: {
      const float f = v.Float();
      return f == 0.0f ? 0u : Fold(std::hash<float>{}(f));  // -0.0 hashes like 0.0, its equal
    }
    case FieldDescriptor::CPPTYPE_DOUBLE: {
      const double d = v.Double();
      return d == 0.0 ? 0u : Fold(std::hash<double>{}(d));
    }
    case FieldDescriptor::CPPTYPE_BOOL:
      return v.Bool() ? 1u : 0u;
    case FieldDescriptor::CPPTYPE_ENUM:
      return static_cast<std::uint32_t>(v.Enum());
    case FieldDescriptor::CPPTYPE_STRING: {
      std::string scratch;
      const std::string& s = v.String(scratch);
      return s.empty() ? 0u : Fold(std::hash<std::string>{}(s));
    }
    case FieldDescriptor::CPPTYPE_MESSAGE:
      // An embedded message that is present but all default hashes to 1, not 0, which tells it
      // apart from an absent one.
      return MessageHash(v.Sub());
  }
  return 0;
}

bool MessagesEqual(const Message& a, const Message& b) {
  // Beyond saving work, this makes a message holding a NaN equal itself; a separate copy of it
  // would compare unequal.
  if (&a == &b) return true;
  const auto& descriptor = *a.GetDescriptor();
  if (&descriptor != b.GetDescriptor()) return false;
  const Reflection& ra = *a.GetReflection();
  const Reflection& rb = *b.GetReflection();
  for (int i = 0; i < descriptor.field_count(); ++i) {
    const FieldDescriptor& f = *descriptor.field(i);
    const auto type = f.cpp_type();
    if (f.is_repeated()) {
      const int size = ra.FieldSize(a, &f);
      if (size != rb.FieldSize(b, &f)) return false;
      for (int k = 0; k < size; ++k) {
        if (!ValuesEqual(FieldValue(a, f, k), FieldValue(b, f, k), type)) return false;
      }
    } else if (type == FieldDescriptor::CPPTYPE_MESSAGE) {
      // Reading an absent embedded message yields its default instance, so without this check
      // absent and present but empty would look equal.
      const bool present = ra.HasField(a, &f);
      if (present != rb.HasField(b, &f)) return false;
      if (present && !ValuesEqual(FieldValue(a, f, 0), FieldValue(b, f, 0), type)) return false;
    } else if (!ValuesEqual(FieldValue(a, f, 0), FieldValue(b, f, 0), type)) {
      return false;
    }
  }
  return true;
}

std::uint32_t MessageHash(const Message& message) {
  const auto& descriptor = *message.GetDescriptor();
  const Reflection& reflection = *message.GetReflection();
  // Starting at 1 gives an all-default message the hash 1. Fields are joined with XOR, so two
  // int32 fields holding 5 and 6 give 1 ^ 5 ^ 6 = 2, in either order.
  std::uint32_t hash = 1;
  for (int i = 0; i < descriptor.field_count(); ++i) {
    const FieldDescriptor& f = *descriptor.field(i);
    const auto type = f.cpp_type();
    if (f.is_repeated()) {
      // Every list takes part, empty or not, its elements in order.
      std::uint32_t list = 0;
      const int size = reflection.FieldSize(message, &f);
      // Multiplying by 31 makes order count: [1, 2] gives 1 * 31 + 2 = 33, [2, 1] gives 63.
      // Unsigned arithmetic wraps on long lists without undefined behaviour.
      for (int k = 0; k < size; ++k) list = list * 31u + ValueHash(FieldValue(message, f, k), type);
      hash ^= list;
    } else if (type != FieldDescriptor::CPPTYPE_MESSAGE || reflection.HasField(message, &f)) {
      hash ^= ValueHash(FieldValue(message, f, 0), type);
    }
  }
  return hash;
}

}  // namespace

bool MessageEquality::Equals(const Message& a, const Message& b) { return MessagesEqual(a, b); }

// The cast keeps the bits, so hashes with the top bit set come out negative.
std::int32_t MessageEquality::Hash(const Message& message) { return static_cast<std::int32_t>(MessageHash(message)); }
