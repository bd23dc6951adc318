#pragma once

#include <google/protobuf/message.h>

#include <string>
#include <string_view>

// Diagnostic text of a message, for logs and test failures: its type name and its JSON form. Text
// fields whose names mark them as secret (authToken, battleToken, password, ...) show as
// "[redacted]" at any depth, so no credential reaches a log through this text.
class MessageText {
 public:
  static std::string Diagnostic(const google::protobuf::Message& message);

  // Whether a field of this name holds a secret.
  static bool IsSecretField(std::string_view fieldName);
};
