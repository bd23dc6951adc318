/*
 * Passes requests from the network code on to the app's popups, toasts and ViewManager. Popup,
 * scene and view calls run inside Guarded, which turns a std::exception into an error log entry.
 * The result popups are reached through the functions stored in ResultOpeners: an empty one ends
 * in NotYet's warning, a filled one is called under Guarded.
 */
#include "app/ui/AppGameUi.h"

#include <exception>

#include "app/ui/UIAlerter.h"
#include "app/ui/UIErrorMessagePopup.h"
#include "app/ui/UIMessagePopup.h"
#include "app/views/ViewManager.h"
#include "platform/core/Log.h"

namespace {

// Calls `show` at once, before returning, which is why callers can capture their arguments by
// reference and move them out inside the lambda.
template <class F>
void Guarded(std::string_view what, F&& show) {
  try {
    show();
  } catch (const std::exception& e) {
    eng::Log::Platform(eng::LogLevel::Error, std::string(what) + " failed: " + e.what());
  }
}

// Returns void so that a caller can warn and leave in one statement, `return NotYet(...)`.
void NotYet(std::string_view what) {
  eng::Log::Platform(eng::LogLevel::Warning, std::string(what) + " is not available in this build");
}

}  // namespace

void AppGameUi::YesNo(std::string text, std::function<void(Result)> answer) {
  Guarded("the yes/no popup", [&] { UIMessagePopup::YesNo(std::move(text), std::move(answer)); });
}

void AppGameUi::ChangeScene(std::string_view name) {
  Guarded("the scene change", [&] { ViewManager::ChangeScene(name); });
}

void AppGameUi::Alert(std::string_view key, std::vector<std::string> args) {
  std::vector<eng::FormatArg> formatArgs(args.begin(), args.end());
  UIAlerter::Show(key, std::move(formatArgs));
}

void AppGameUi::ShowError(std::string text) {
  Guarded("the error popup", [&] { UIErrorMessagePopup::Show(std::move(text)); });
}

void AppGameUi::ShowError(Protocol::ResponseCode code, std::string context, std::string stack) {
  Guarded("the error popup", [&] { UIErrorMessagePopup::Show(code, std::move(context), std::move(stack)); });
}

void AppGameUi::Confirm(std::string text, std::function<void()> done) {
  Guarded("the message popup", [&] {
    // `done` is moved into the callback because the popup may answer after Confirm has returned
    // and its parameters are gone. The result is dropped, since `done` takes none, and an empty
    // `done` is skipped.
    UIMessagePopup::Confirm(std::move(text), [done = std::move(done)](UIMessagePopup::Result) {
      if (done) done();
    });
  });
}

void AppGameUi::ChangeView(ViewType view, bool force) {
  ViewManager* manager = ViewManager::Instance();
  // Without a ViewManager the request is dropped, not kept for later.
  if (!manager) {
    eng::Log::Platform(eng::LogLevel::Warning, "a view change outside the main scene is ignored");
    return;
  }
  Guarded("the view change", [&] { manager->ChangeView(view, force); });
}

ViewType AppGameUi::CurrentViewType() const { return ViewManager::CurrentViewType(); }

AppGameUi::Openers& AppGameUi::ResultOpeners() {
  // Created on the first call, so openers can be installed whatever order the program's other
  // statics are initialised in.
  static Openers openers;
  return openers;
}

void AppGameUi::ShowRewardPopup(RewardCategory category, std::vector<Core::GameResource> rewards,
                                std::vector<Core::Card> newCards) {
  // The opener is looked up on each call, so one installed later takes effect from the next result
  // on.
  const auto& open = ResultOpeners().rewardPopup;
  if (!open) return NotYet("the reward popup");
  Guarded("the reward popup", [&] { open(category, std::move(rewards), std::move(newCards)); });
}

void AppGameUi::ShowLootBoxOpenResult(Protocol::LootBox kind, std::vector<Core::GameResource> rewards,
                                      std::vector<Core::Card> newCards) {
  const auto& open = ResultOpeners().lootBoxOpenResult;
  if (!open) return NotYet("the loot-box reveal popup");
  Guarded("the loot-box reveal popup", [&] { open(kind, std::move(rewards), std::move(newCards)); });
}

void AppGameUi::ShowBattleResult(const Protocol::GetBattleResultRes& result, bool highestTierChanged) {
  const auto& open = ResultOpeners().battleResult;
  if (!open) return NotYet("the battle result popup");
  Guarded("the battle result popup", [&] { open(result, highestTierChanged); });
}

void AppGameUi::ShowCoopBattleResult(const Protocol::GetBattleResultRes& result) {
  const auto& open = ResultOpeners().coopBattleResult;
  if (!open) return NotYet("the coop battle result popup");
  Guarded("the coop battle result popup", [&] { open(result); });
}

void AppGameUi::ShowCustomBattleResult(bool isWin) {
  const auto& open = ResultOpeners().customBattleResult;
  if (!open) return NotYet("the custom battle result popup");
  Guarded("the custom battle result popup", [&] { open(isWin); });
}

// A desktop has nothing to shake.
void AppGameUi::Vibrate() {}
