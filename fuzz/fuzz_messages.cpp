// Every message of the schema, read from bytes as the client reads them, printed as the diagnostics
// print them, and every record in it through the converter; the battle's step data also back to
// the wire and again to the battle, which must give it unchanged.
//
// Input: a 16-bit index into the schema's messages in their order there (modulo their count), then
// the message bytes.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "net/ProtoBufConverter.h"
#include "protocol.pb.h"
#include "protocol/MessageCodec.h"
#include "protocol/MessageText.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Every message of the schema, in the order it declares them.
const std::vector<const Descriptor*>& MessageTypes() {
  static const std::vector<const Descriptor*> types = [] {
    const google::protobuf::FileDescriptor* schema = Protocol::LoginRes::descriptor()->file();
    std::vector<const Descriptor*> all;
    for (int i = 0; i < schema->message_type_count(); ++i) all.push_back(schema->message_type(i));
    return all;
  }();
  return types;
}

template <class Wire>
std::pair<const Descriptor*, std::function<void(const Message&)>> Converts() {
  return {Wire::descriptor(), [](const Message& message) {
            (void)ProtoBufConverter::Convert(static_cast<const Wire&>(message));
          }};
}

void ConvertStep(const Message& message) {
  const Core::BattleStepData step = ProtoBufConverter::Convert(static_cast<const Protocol::BattleStapData&>(message));
  const Core::BattleStepData again = ProtoBufConverter::Convert(ProtoBufConverter::Convert(step));
  // Lists compare by identity; their contents are what must survive.
  const bool same = again.id == step.id && again.step == step.step && again.tick == step.tick &&
                    again.randState == step.randState && again.cmds.Items() == step.cmds.Items();
  if (!same) FuzzFault("step data changes on its way to the wire and back");
}

const std::map<const Descriptor*, std::function<void(const Message&)>>& Converters() {
  static const std::map<const Descriptor*, std::function<void(const Message&)>> converters = {
      Converts<Protocol::User>(),
      Converts<Protocol::Card>(),
      Converts<Protocol::Deck>(),
      Converts<Protocol::AccountBind>(),
      Converts<Protocol::SeasonRecord>(),
      Converts<Protocol::SeasonRewardRecord>(),
      Converts<Protocol::NormalMissionRecord>(),
      Converts<Protocol::DailyMissionRecord>(),
      Converts<Protocol::EventMissionRecord>(),
      Converts<Protocol::DailyRecord>(),
      Converts<Protocol::TotalRecord>(),
      Converts<Protocol::Emote>(),
      Converts<Protocol::Mail>(),
      Converts<Protocol::GameResource>(),
      Converts<Protocol::ShopProduct>(),
      Converts<Protocol::SpecialShopProduct>(),
      Converts<Protocol::BattleCommand>(),
      {Protocol::BattleStapData::descriptor(), ConvertStep},
      Converts<Protocol::BattleInfo>(),
      Converts<Protocol::BattlePlayer>(),
  };
  return converters;
}

// Every record anywhere in the message, converted where the client has a conversion for it.
void ConvertRecords(const Message& message) {
  const auto converter = Converters().find(message.GetDescriptor());
  if (converter != Converters().end()) converter->second(message);
  const auto* reflection = message.GetReflection();
  std::vector<const FieldDescriptor*> fields;
  reflection->ListFields(message, &fields);
  for (const FieldDescriptor* field : fields) {
    if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) continue;
    if (field->is_repeated()) {
      for (int i = 0; i < reflection->FieldSize(message, field); ++i) {
        ConvertRecords(reflection->GetRepeatedMessage(message, field, i));
      }
    } else {
      ConvertRecords(reflection->GetMessage(message, field));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const auto& types = MessageTypes();
  const Descriptor* type = types[input.Take<std::uint16_t>() % types.size()];
  std::unique_ptr<Message> message(google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
  try {
    MessageCodec::ParseInto(*message, input.Rest());
  } catch (const MessageParseError&) {
    if (message->ByteSizeLong() != 0) FuzzFault("a message that failed to parse is not left empty");
    return 0;
  }
  (void)MessageText::Diagnostic(*message);
  (void)MessageCodec::Serialize(*message);
  try {
    ConvertRecords(*message);
  } catch (const MissingRecordError&) {
  }
  return 0;
}
