/*
 * Turns UI calls into text lines that a test can compare as one list, so the order across popups,
 * scenes and views is checked too. Calls that expect a reply also park their callback, in
 * `confirms` or `answers`, and nothing runs until the test invokes it. The current view is kept as
 * state, because code under test can read it back through CurrentViewType.
 */
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/GameUi.h"
#include "protocol/ResponseCodeNames.h"

// Installs itself for its lifetime and writes one line per thing shown into `shown`, in order; a
// test presses the confirm buttons and answers the yes/no popups it asked.
class RecordingGameUi final : public GameUi {
 public:
  RecordingGameUi() { SetCurrent(this); }
  ~RecordingGameUi() override {
    // Withdraws only itself: if another UI was installed meanwhile, that one stays current.
    if (&Current() == this) SetCurrent(nullptr);
  }
  RecordingGameUi(const RecordingGameUi&) = delete;
  RecordingGameUi& operator=(const RecordingGameUi&) = delete;

  void YesNo(std::string text, std::function<void(Result)> answer) override {
    shown.push_back("yesno " + text);
    answers.push_back(std::move(answer));
  }
  void ChangeScene(std::string_view name) override { shown.push_back("scene " + std::string(name)); }
  void Alert(std::string_view key, std::vector<std::string> args) override {
    std::string line = "alert " + std::string(key);
    // Brackets keep the arguments apart and an empty one visible: key "k" with "a" and "" gives
    // "alert k [a] []".
    for (const auto& arg : args) line += " [" + arg + "]";
    shown.push_back(line);
  }
  void ShowError(std::string text) override { shown.push_back("error " + text); }
  void ShowError(Protocol::ResponseCode code, std::string context, std::string stack) override {
    shown.push_back("error " + ResponseCodeNames::Name(code) + " [" + context + "] [" + stack + "]");
  }
  void Confirm(std::string text, std::function<void()> done) override {
    shown.push_back("confirm " + text);
    confirms.push_back(std::move(done));
  }
  void ChangeView(ViewType view, bool force) override {
    shown.push_back("view " + std::to_string(static_cast<int>(view)) + (force ? " forced" : ""));
    // The hook runs after the line is written but before `currentView` changes, so CurrentViewType
    // still gives the old view inside it.
    if (onChangeView) onChangeView();
    if (force || view != currentView) currentView = view;
  }
  ViewType CurrentViewType() const override { return currentView; }
  void ShowRewardPopup(RewardCategory category, std::vector<Core::GameResource> rewards,
                       std::vector<Core::Card> newCards) override {
    // The line holds only counts, so the cards are kept for closer checks; category 3 with two
    // rewards and one new card reads "reward 3 2 1".
    rewardNewCards = newCards;
    shown.push_back("reward " + std::to_string(static_cast<int>(category)) + " " + std::to_string(rewards.size()) +
                    " " + std::to_string(newCards.size()));
  }
  void ShowLootBoxOpenResult(Protocol::LootBox kind, std::vector<Core::GameResource> rewards,
                             std::vector<Core::Card> newCards) override {
    lootBoxNewCards = newCards;
    shown.push_back("lootbox " + std::to_string(kind) + " " + std::to_string(rewards.size()) + " " +
                    std::to_string(newCards.size()));
  }
  void ShowBattleResult(const Protocol::GetBattleResultRes&, bool highestTierChanged) override {
    shown.push_back(std::string("battle-result") + (highestTierChanged ? " promoted" : ""));
  }
  void ShowCoopBattleResult(const Protocol::GetBattleResultRes&) override { shown.push_back("coop-result"); }
  void ShowCustomBattleResult(bool isWin) override { shown.push_back(isWin ? "custom-win" : "custom-lose"); }
  void Vibrate() override { shown.push_back("vibrate"); }

  // Presses the button of the oldest confirm popup not pressed yet.
  void PressConfirm() { std::exchange(confirms.at(pressed++), {})(); }

  std::vector<std::string> shown;
  std::vector<std::function<void()>> confirms;
  // Index of the next confirm to press. Pressed entries stay in `confirms` as empty functions, so
  // positions do not shift, and at() throws when none is left.
  std::size_t pressed = 0;
  // One entry per YesNo call, in order; the test invokes them itself, with no counter kept.
  std::vector<std::function<void(Result)>> answers;
  ViewType currentView = ViewType::None;
  std::function<void()> onChangeView;
  // The new cards of the last reward and loot-box popups.
  std::vector<Core::Card> rewardNewCards;
  std::vector<Core::Card> lootBoxNewCards;
};
