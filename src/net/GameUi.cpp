/*
 * Keeps the installed screens and a silent substitute, so requests can call Current() without a
 * null test. SetCurrent also hands the pointer to GameClientUi, whose own Current() does return
 * null when nothing is installed.
 */
#include "net/GameUi.h"

#include "protocol/ResponseCodeNames.h"

namespace {

// Callbacks are discarded unrun: code that waits for a YesNo answer or a Confirm press gets none.
class NoUi final : public GameUi {
 public:
  void YesNo(std::string, std::function<void(Result)>) override {}
  void ChangeScene(std::string_view) override {}
  void Alert(std::string_view, std::vector<std::string>) override {}
  void ShowError(std::string) override {}
  void ShowError(Protocol::ResponseCode, std::string, std::string) override {}
  void Confirm(std::string, std::function<void()>) override {}
  void ChangeView(ViewType, bool) override {}
  ViewType CurrentViewType() const override { return ViewType::None; }
  void ShowRewardPopup(RewardCategory, std::vector<Core::GameResource>, std::vector<Core::Card>) override {}
  void ShowLootBoxOpenResult(Protocol::LootBox, std::vector<Core::GameResource>, std::vector<Core::Card>) override {}
  void ShowBattleResult(const Protocol::GetBattleResultRes&, bool) override {}
  void ShowCoopBattleResult(const Protocol::GetBattleResultRes&) override {}
  void ShowCustomBattleResult(bool) override {}
  void Vibrate() override {}
};

GameUi* installed = nullptr;

}  // namespace

void GameUi::Alert(Protocol::ResponseCode code, std::string context) {
  // The key is a temporary string that ends with this call, so an implementation that queues the
  // toast must copy it.
  Alert("ERROR_" + ResponseCodeNames::Name(code), {std::move(context)});
}

GameUi& GameUi::Current() {
  static NoUi none;
  return installed ? *installed : none;
}

void GameUi::SetCurrent(GameUi* ui) {
  installed = ui;
  GameClientUi::SetCurrent(ui);
}
