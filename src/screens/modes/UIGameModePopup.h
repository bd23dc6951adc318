#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/UIPopup.h"
#include "foundation/BattleTypes.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The choice of battle: ranked matchmaking, cooperative matchmaking, a custom battle or a practice, with the
// coin charge and the rewarded cooperative plays left today, each topped up by a rewarded ad.
class UIGameModePopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIGameModePopup";
  static constexpr std::string_view CoopPlayCountKey = "CONTEXT_COOP_PLAY_COUNT";

  // Development aids of the template, never shown to players.
  std::vector<eng::Handle<eng::GameObject>> hideObjectsInProduction;
  eng::Handle<eng::Text> coopPlayCount;
  eng::Handle<eng::Image> coinGauge;
  eng::Handle<eng::Text> coinText;
  eng::Handle<eng::Text> coinChargeAdViewCountText;
  eng::Handle<eng::Text> coopPlayAdViewCountText;

  static UIGameModePopup& Show();

  // Listens to the charge events, shows the counts, and asks the server for the current charge.
  void Initialize();
  void Refresh();

  void OnClickPvp();
  void OnClickCoop();
  // A practice against the bot, which the server starts at once.
  void OnClickPractice();
  void OnClickCreateCustom();
  void OnClickChargeCoin();
  void OnClickChargeCoopPlayCount();

  static void RegisterTemplate();

 protected:
  void OnDestroy() override;

 private:
  void OnCoinCharged(int amount);
  void OnCoopPlayCountChanged(int playCount);
  void StartMatchmaking(BattleType type);
  // An ad of that unit, then reward() once it was watched to the end.
  static void ShowChargeAd(int remained, const std::optional<std::string>& unitId, std::function<void()> reward);

  EventSubscriptions _listeners;
};
