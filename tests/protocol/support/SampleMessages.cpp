/*
 * Builds protobuf messages through descriptors and reflection, so a caller needs just a type name
 * or a descriptor. Lookups go through the file that declares GameResource and its pool, and the
 * generated factory supplies the prototype that makes the message. Text is parsed into such an
 * empty message, while Filled walks the fields recursively with a counter of its own. Unknown
 * names, text that does not parse and field types the filler has no case for all throw.
 */
#include "protocol/support/SampleMessages.h"

#include <google/protobuf/text_format.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "protocol.pb.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

const google::protobuf::FileDescriptor& Schema() { return *Protocol::GameResource::descriptor()->file(); }

// Values vary with a running counter so that no two fields hold the same one, negative integers,
// top-bit unsigned values, 64-bit times beyond 32 bits and non-ASCII text included.
class Filler {
 public:
  // Embedded messages are filled by recursion on the same counter. Nothing bounds the depth, so
  // the schema must not have a message type that contains itself.
  void Fill(Message& message) {
    const Descriptor& type = *message.GetDescriptor();
    const auto& reflection = *message.GetReflection();
    for (int i = 0; i < type.field_count(); ++i) {
      const FieldDescriptor& field = *type.field(i);
      const int count = field.is_repeated() ? 2 : 1;
      for (int k = 0; k < count; ++k) {
        // Advances per element rather than per field, and a message field uses up one number
        // before its own fields take theirs.
        const std::uint32_t n = ++_counter;
        const bool repeated = field.is_repeated();
        switch (field.cpp_type()) {
          case FieldDescriptor::CPPTYPE_INT32: {
            // Odd n gives a negative value: 1 becomes -7919, 2 becomes 15838.
            const auto v = static_cast<std::int32_t>(n * 7919u) * ((n % 2) ? -1 : 1);
            repeated ? reflection.AddInt32(&message, &field, v) : reflection.SetInt32(&message, &field, v);
            break;
          }
          case FieldDescriptor::CPPTYPE_UINT32: {
            const std::uint32_t v = 0x80000000u + n;
            repeated ? reflection.AddUInt32(&message, &field, v) : reflection.SetUInt32(&message, &field, v);
            break;
          }
          case FieldDescriptor::CPPTYPE_INT64: {
            const std::int64_t v = 1'600'000'000'000 + n;
            repeated ? reflection.AddInt64(&message, &field, v) : reflection.SetInt64(&message, &field, v);
            break;
          }
          case FieldDescriptor::CPPTYPE_FLOAT: {
            // A quarter is exact in binary, so n = 3 gives exactly -3.25 and survives text or wire
            // without rounding.
            const float v = (n % 2 ? -1.0f : 1.0f) * (static_cast<float>(n) + 0.25f);
            repeated ? reflection.AddFloat(&message, &field, v) : reflection.SetFloat(&message, &field, v);
            break;
          }
          case FieldDescriptor::CPPTYPE_BOOL:
            repeated ? reflection.AddBool(&message, &field, true) : reflection.SetBool(&message, &field, true);
            break;
          case FieldDescriptor::CPPTYPE_ENUM: {
            const auto& values = *field.enum_type();
            // The last declared value, since the first one is what protobuf normally uses as the
            // default.
            const int v = values.value(values.value_count() - 1)->number();
            repeated ? reflection.AddEnumValue(&message, &field, v) : reflection.SetEnumValue(&message, &field, v);
            break;
          }
          case FieldDescriptor::CPPTYPE_STRING: {
            std::string v = field.name() + "-카드-" + std::to_string(n);
            repeated ? reflection.AddString(&message, &field, std::move(v))
                     : reflection.SetString(&message, &field, std::move(v));
            break;
          }
          case FieldDescriptor::CPPTYPE_MESSAGE:
            // Both calls return a child that the parent message already owns, so it is filled in
            // place.
            Fill(repeated ? *reflection.AddMessage(&message, &field) : *reflection.MutableMessage(&message, &field));
            break;
          default:
            // Double and unsigned 64-bit fields end up here, so a schema that starts using them
            // fails loudly instead of leaving the field unset.
            throw std::logic_error("field type outside the schema: " + field.full_name());
        }
      }
    }
  }

 private:
  // Raised before use, so the first n is 1; an n of 0 would give an int32 field its default.
  std::uint32_t _counter = 0;
};

}  // namespace

std::vector<const Descriptor*> SampleMessages::All() {
  std::vector<const Descriptor*> all;
  for (int i = 0; i < Schema().message_type_count(); ++i) all.push_back(Schema().message_type(i));
  return all;
}

const Descriptor& SampleMessages::Find(std::string_view typeName) {
  std::string name(typeName);
  // "Card" becomes "Protocol.Card", while a name that already starts with the package is left
  // alone.
  if (name.rfind("Protocol.", 0) != 0) name = "Protocol." + name;
  const Descriptor* type = Schema().pool()->FindMessageTypeByName(name);
  if (!type) throw std::invalid_argument("no message " + name);
  return *type;
}

std::unique_ptr<Message> SampleMessages::Empty(std::string_view typeName) {
  const Descriptor& type = Find(typeName);
  // The factory keeps the prototype; New() makes a separate message, which the caller owns.
  return std::unique_ptr<Message>(google::protobuf::MessageFactory::generated_factory()->GetPrototype(&type)->New());
}

std::unique_ptr<Message> SampleMessages::FromText(std::string_view typeName, std::string_view text) {
  auto message = Empty(typeName);
  if (!google::protobuf::TextFormat::ParseFromString(std::string(text), message.get())) {
    throw std::invalid_argument("bad text for " + std::string(typeName) + ": " + std::string(text));
  }
  return message;
}

std::unique_ptr<Message> SampleMessages::Filled(const Descriptor& type) {
  auto message =
      std::unique_ptr<Message>(google::protobuf::MessageFactory::generated_factory()->GetPrototype(&type)->New());
  // A new Filler for each call restarts the numbers, whatever was filled before.
  Filler().Fill(*message);
  return message;
}
