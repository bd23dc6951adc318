// The JSON texts the server sends inside its answers and records: the server status of the remote
// configuration, the error information of a failed request with the maintenance and ban contexts
// it may hold, and the metadata of a mail, each read where and as the client reads it.
//
// Input: a selector byte, then the text.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzInput.h"
#include "foundation/core/ErrorRecords.h"
#include "foundation/core/Mail.h"
#include "foundation/core/MaintenanceSchedule.h"
#include "foundation/core/ServerStatus.h"
#include "foundation/localization/LocalizationUtils.h"
#include "net/PacketReader.h"

namespace {

// As the start-up, the maintenance and the ban handling read them: any failure is caught there as
// a std::exception and shown or logged.
template <class Record>
void ReadAsTheClientDoes(std::string_view text) {
  try {
    (void)nlohmann::json::parse(text).get<Record>();
  } catch (const std::exception&) {
  }
}

void ReadErrorInfo(std::string_view text) {
  const sio::Packet ack(sio::PacketType::Ack, "", {sio::Value(5), sio::Value(std::string(text))}, {}, 1);
  const Core::ErrorInfo info = PacketReader(ack).ErrorInfo();
  ReadAsTheClientDoes<Core::MaintenanceSchedule>(info.context);
  ReadAsTheClientDoes<Core::BanError>(info.context);
}

void ReadMail(MailCategory category, std::string_view text) {
  Core::Mail mail;
  mail.category = category;
  mail.title = std::string(text);
  mail.metaData = std::string(text);
  (void)LocalizationUtils::MakeMailTitle(mail);
  (void)LocalizationUtils::MakeMailMessage(mail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::uint8_t selector = input.Take<std::uint8_t>();
  const std::string_view text = input.Rest();
  switch (selector % 5) {
    case 0:
      try {
        (void)nlohmann::json::parse(text).get<Core::ServerStatus>().GetMaintenanceSchedule(0);
      } catch (const std::exception&) {
      }
      break;
    case 1: ReadErrorInfo(text); break;
    case 2: ReadMail(MailCategory::BattleResult, text); break;
    case 3: ReadMail(MailCategory::SeasonEndReward, text); break;
    default:
      ReadAsTheClientDoes<Core::MaintenanceSchedule>(text);
      ReadAsTheClientDoes<Core::BanError>(text);
      break;
  }
  return 0;
}
