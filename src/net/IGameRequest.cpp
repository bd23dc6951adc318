/*
 * Turns the result codes that end a session into one confirm popup each. The popup's text comes
 * from the JSON in the error's context or from the localization; pressing the button disconnects
 * and then loads the title scene. Other codes are left to the caller.
 */
#include "net/IGameRequest.h"

#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/core/MaintenanceSchedule.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/GameUi.h"
#include "platform/core/NetFormat.h"

namespace {

// A server time as the device's local date and time.
std::string LocalTime(std::int64_t millis) {
  // Rounds down for times before 1970 too, where plain division rounds towards zero: -1500 gives
  // -1 - 1 = -2, while -2000 has no remainder and stays -2.
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000 - (millis % 1000 < 0 ? 1 : 0));
  std::tm local{};
  // A time that the calendar cannot represent is shown as its raw milliseconds.
  if (::localtime_r(&seconds, &local) == nullptr) return std::to_string(millis);
  char text[32];
  return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local));
}

// The session cannot go on: the player confirms, the client disconnects and goes back to the title.
void EndSession(std::string text) {
  // The closure captures nothing, so it may run long after the request is gone.
  GameUi::Current().Confirm(std::move(text), [] {
    GameClient::Instance().Disconnect();
    GameUi::Current().ChangeScene("bootstrap");
  });
}

}  // namespace

bool IGameRequest::HandleCommonError(Protocol::ResponseCode code, const Core::ErrorInfo& info) {
  switch (code) {
    case Protocol::InMaintenance: {
      // A context that does not parse throws here, before a popup opens.
      const auto schedule = nlohmann::json::parse(info.context).get<Core::MaintenanceSchedule>();
      EndSession(eng::NetFormat::Format("{0}\n{1} ~ {2}", schedule.message, LocalTime(schedule.startTime),
                                        LocalTime(schedule.endTime)));
      return true;
    }
    case Protocol::Banned: {
      const auto ban = nlohmann::json::parse(info.context).get<Core::BanError>();
      EndSession(eng::NetFormat::Format("{0}\n~{1}", ban.reason, LocalTime(ban.end)));
      return true;
    }
    case Protocol::SessionExpired:
      EndSession(Localization::Current().Get("ERROR_SESSION_EXPIRED"));
      return true;
    default:
      return false;
  }
}
