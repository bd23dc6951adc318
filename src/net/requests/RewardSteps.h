#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/presentation/RewardColorPalette.h"
#include "net/ProtoBufConverter.h"
#include "net/Session.h"
#include "net/requests/GrantedRewards.h"

namespace GameRequest {

// Steps that the answers granting currencies share.
class RewardSteps {
 public:
  // The gold change, then the crystal change, against the values the session holds now: call it
  // before they are set.
  static void LogCurrencies(std::string_view tag, int gold, int crystal);

  // The player's counters that an answer carries whole: they replace the session's.
  struct Records {
    Core::TotalRecord total;
    Core::DailyRecord daily;
    Session::List<Core::EventMissionRecord> eventMissions;

    // Session::UpdateRecords, which raises recordChanged.
    void Store() const;
  };

  // Read before anything changes: an answer without its total or daily record (named in the error
  // as message.field) is refused whole rather than half applied.
  template <class Response>
  static Records ReadRecords(const Response& response, std::string_view message) {
    using Converter = ProtoBufConverter;
    const std::string prefix = std::string(message) + ".";
    return Records{
        Converter::Convert(
            Converter::Required(response.has_totalrecord(), response.totalrecord(), prefix + "totalRecord")),
        Converter::Convert(
            Converter::Required(response.has_dailyrecord(), response.dailyrecord(), prefix + "dailyRecord")),
        std::make_shared<std::vector<Core::EventMissionRecord>>(Converter::ConvertAll(response.eventmissionrecords())),
    };
  }

  // The claim of a daily, normal or event mission: the three answers carry the same things under
  // other field numbers. storeRecord is the session's operation that takes the completion record;
  // an answer without one (named message.missionRecord in the error) changes nothing.
  template <class Response, class Record>
  static void ClaimMission(std::string_view tag, const Response& response, std::string_view message,
                           void (Session::*storeRecord)(const Record&)) {
    const Record record = ProtoBufConverter::Convert(ProtoBufConverter::Required(
        response.has_missionrecord(), response.missionrecord(), std::string(message) + ".missionRecord"));
    Session& session = Session::Require();
    LogCurrencies(tag, response.gold(), response.crystal());
    session.SetGold(response.gold());
    session.SetCrystal(response.crystal());
    session.SetCoin(response.coin());
    (session.*storeRecord)(record);
    std::vector<Core::Card> newCards = GrantedRewards::StoreCards(response.updatedcards());
    GrantedRewards::AddEmotes(response.addedemotes());
    GrantedRewards::Show(RewardCategory::Normal, response.rewards(), std::move(newCards));
  }
};

}  // namespace GameRequest
