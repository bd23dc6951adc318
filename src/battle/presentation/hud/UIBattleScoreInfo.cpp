/*
 * Writes the battle's score at once on enabling, then animates the label to each score the bus
 * reports. The label itself holds the starting point of a count, as no score is stored here.
 */
#include "battle/presentation/hud/UIBattleScoreInfo.h"

#include <charconv>
#include <string>

#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/hud/HudWidgets.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "foundation/events/EventBus.h"
#include "platform/anim/Tweens.h"
#include "platform/ui/Text.h"

namespace {

// The label as a plain integer; 0 for anything else, a grouped "1,200" included.
int ReadPlain(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Parsing must consume the whole text: "1,200" yields 1 and stops at the comma, so the result is
  // 0, not 1. Empty text fails to parse and gives 0 too.
  return error == std::errc() && stop == end ? value : 0;
}

}  // namespace

void UIBattleScoreInfo::OnEnable() {
  if (eng::Text* text = scoreText.Get()) {
    const BattleContext* context = HudWidgets::Resolve(_context);
    const int score = context != nullptr ? context->GetBattle().Score() : 0;
    text->SetText(eng::Tweens::CounterText(static_cast<float>(score), true));
  }
  _subscriptions.Clear();
  _subscriptions.Add(EventBus::Instance().scoreChanged.Subscribe(
      [this](int score) { GuardListener("UIBattleScoreInfo.OnScoreChanged", [&] { OnScoreChanged(score); }); }));
}

void UIBattleScoreInfo::OnScoreChanged(int score) {
  eng::Text* text = scoreText.Get();
  if (text == nullptr) return;
  // A count still running would fight the new one over the label.
  _counter.Kill();
  // Starts from what the killed count left in the label: stopped at 40, it goes on from 40.
  _counter = eng::Tweens::Counter(*text, ReadPlain(text->GetText()), score, CountDuration, true);
}
