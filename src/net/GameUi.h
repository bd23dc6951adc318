#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ViewType.h"
#include "foundation/core/Card.h"
#include "foundation/core/GameResource.h"
#include "foundation/presentation/RewardColorPalette.h"
#include "net/GameClientUi.h"
#include "protocol.pb.h"

// What requests and pushes ask of the app's screens: toasts, message and error popups, the view
// manager, the result and reward popups, the device's vibration. The app installs one at start-up
// (not owned); it also serves the connection's popups. Until one is installed nothing is shown.
class GameUi : public GameClientUi {
 public:
  // A toast: the text of the localization key formatted with the arguments; an equal text already
  // queued is not queued again.
  virtual void Alert(std::string_view key, std::vector<std::string> args = {}) = 0;
  // The toast of a result code: "ERROR_" and the code's name, with the context as its argument.
  void Alert(Protocol::ResponseCode code, std::string context);

  // The error popup with the text itself, or with the text of a localization key.
  virtual void ShowError(std::string text) = 0;
  // The error popup of a result code: its "ERROR_" text, the context and, for InternalError, the
  // stack.
  virtual void ShowError(Protocol::ResponseCode code, std::string context, std::string stack) = 0;

  // The message popup with one confirm button; done runs when it is pressed.
  virtual void Confirm(std::string text, std::function<void()> done) = 0;

  // Switches the view; unless forced, nothing happens when it is the current one.
  virtual void ChangeView(ViewType view, bool force) = 0;
  virtual ViewType CurrentViewType() const = 0;

  virtual void ShowRewardPopup(RewardCategory category, std::vector<Core::GameResource> rewards,
                               std::vector<Core::Card> newCards) = 0;
  virtual void ShowLootBoxOpenResult(Protocol::LootBox kind, std::vector<Core::GameResource> rewards,
                                     std::vector<Core::Card> newCards) = 0;
  virtual void ShowBattleResult(const Protocol::GetBattleResultRes& result, bool highestTierChanged) = 0;
  virtual void ShowCoopBattleResult(const Protocol::GetBattleResultRes& result) = 0;
  virtual void ShowCustomBattleResult(bool isWin) = 0;

  virtual void Vibrate() = 0;

  // The installed one, or one that shows nothing.
  static GameUi& Current();
  // Installs ui (null: none) for the requests and, as GameClientUi, for the connection.
  static void SetCurrent(GameUi* ui);
};
