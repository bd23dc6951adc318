/*
 * Produces log text for a message without its secrets. Diagnostic works on a deep copy, so the
 * caller's message stays untouched: Redact walks the copy recursively, overwriting text fields
 * that IsSecretField picks out by name, and the result is then printed as JSON after the type
 * name. Redaction has to come before printing, since the printer knows nothing of secrets.
 */
#include "protocol/MessageText.h"

#include <google/protobuf/util/json_util.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <vector>

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

constexpr std::string_view kRedacted = "[redacted]";

// Matched anywhere in the lower-cased field name.
constexpr std::array<std::string_view, 3> kSecretWords{"token", "password", "secret"};

void Redact(Message& message) {
  const auto& reflection = *message.GetReflection();
  std::vector<const FieldDescriptor*> fields;
  // The list holds descriptors, not values, so it stays valid while the loop overwrites the
  // fields.
  reflection.ListFields(message, &fields);  // only fields that hold something: empty stays empty
  for (const FieldDescriptor* field : fields) {
    const bool secret =
        field->cpp_type() == FieldDescriptor::CPPTYPE_STRING && MessageText::IsSecretField(field->name());
    if (secret) {
      if (!field->is_repeated()) {
        reflection.SetString(&message, field, std::string(kRedacted));
        continue;
      }
      // Elements are replaced one by one, so the count still shows: three tokens print as three
      // markers.
      for (int i = 0; i < reflection.FieldSize(message, field); ++i) {
        reflection.SetRepeatedString(&message, field, i, std::string(kRedacted));
      }
    } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
      if (!field->is_repeated()) {
        Redact(*reflection.MutableMessage(&message, field));
        continue;
      }
      for (int i = 0; i < reflection.FieldSize(message, field); ++i) {
        Redact(*reflection.MutableRepeatedMessage(&message, field, i));
      }
    }
  }
}

}  // namespace

bool MessageText::IsSecretField(std::string_view fieldName) {
  std::string lower(fieldName);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold. So authToken becomes authtoken and matches the word token.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(kSecretWords.begin(), kSecretWords.end(),
                     [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

std::string MessageText::Diagnostic(const Message& message) {
  // Diagnostics are rare: a redacted copy costs less thought than a careful printer.
  std::unique_ptr<Message> redacted(message.New());
  redacted->CopyFrom(message);
  Redact(*redacted);
  google::protobuf::util::JsonPrintOptions options;
  options.preserve_proto_field_names = true;
  std::string json;
  const auto status = google::protobuf::util::MessageToJsonString(*redacted, &json, options);
  // A failed conversion replaces the JSON, so the caller gets the type name and the reason instead
  // of an error.
  if (!status.ok()) json = "<unprintable: " + std::string(status.message()) + ">";
  return message.GetTypeName() + " " + json;
}
