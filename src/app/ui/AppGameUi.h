#pragma once

#include <functional>
#include <string>
#include <vector>

#include "net/GameUi.h"

// What requests and the connection ask of the screens, served by the app's popups, toasts and
// view manager. Nothing here throws into the network code: a screen that fails is reported.
class AppGameUi final : public GameUi {
 public:
  void YesNo(std::string text, std::function<void(Result)> answer) override;
  void ChangeScene(std::string_view name) override;

  void Alert(std::string_view key, std::vector<std::string> args) override;
  using GameUi::Alert;
  void ShowError(std::string text) override;
  void ShowError(Protocol::ResponseCode code, std::string context, std::string stack) override;
  void Confirm(std::string text, std::function<void()> done) override;
  void ChangeView(ViewType view, bool force) override;
  ViewType CurrentViewType() const override;

  void ShowRewardPopup(RewardCategory category, std::vector<Core::GameResource> rewards,
                       std::vector<Core::Card> newCards) override;
  void ShowLootBoxOpenResult(Protocol::LootBox kind, std::vector<Core::GameResource> rewards,
                             std::vector<Core::Card> newCards) override;
  void ShowBattleResult(const Protocol::GetBattleResultRes& result, bool highestTierChanged) override;
  void ShowCoopBattleResult(const Protocol::GetBattleResultRes& result) override;
  void ShowCustomBattleResult(bool isWin) override;

  void Vibrate() override;

  // The result, reward and reveal popups are built with the menu screens, above this library:
  // they put their openers here at start-up. One not installed logs a warning and shows nothing.
  struct Openers {
    std::function<void(RewardCategory, std::vector<Core::GameResource>, std::vector<Core::Card>)> rewardPopup;
    std::function<void(Protocol::LootBox, std::vector<Core::GameResource>, std::vector<Core::Card>)> lootBoxOpenResult;
    std::function<void(const Protocol::GetBattleResultRes&, bool)> battleResult;
    std::function<void(const Protocol::GetBattleResultRes&)> coopBattleResult;
    std::function<void(bool)> customBattleResult;
  };
  static Openers& ResultOpeners();
};
