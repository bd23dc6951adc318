/*
 * Turns battle ticks into clock text, rewritten on each tick event. Before fever it counts up in
 * minutes and seconds, rounded up; from the fever tick on it shows the seconds left, rounded down.
 * The fever object is switched separately, by its own event.
 */
#include "battle/presentation/hud/UIBattleTimer.h"

#include <cstdio>

#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/hud/HudWidgets.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "foundation/events/EventBus.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace {

// Seconds as the rules count them: single precision, truncated.
int Milliseconds(int ticks, int tickPerSecond) {
  if (tickPerSecond <= 0) return 0;
  return static_cast<int>(1.0f / static_cast<float>(tickPerSecond) * static_cast<float>(ticks) * 1000.0f);
}

}  // namespace

std::string UIBattleTimer::ElapsedText(int tick, int tickPerSecond) {
  const int ms = Milliseconds(tick, tickPerSecond);
  // A second begun counts as a whole one: the first tick reads 00:01.
  const int seconds = ms > 0 ? (ms + 999) / 1000 : ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

std::string UIBattleTimer::RemainingText(int ticksLeft, int tickPerSecond) {
  if (tickPerSecond <= 0) return "0";
  // Truncation drops the begun second: 49 ticks left at 10 a second read 4, and the last nine
  // ticks read 0.
  return std::to_string(static_cast<int>(1.0f / static_cast<float>(tickPerSecond) * static_cast<float>(ticksLeft)));
}

void UIBattleTimer::OnEnable() {
  if (eng::GameObject* fever = feverStateObj.Get()) fever->SetActive(false);
  if (eng::Text* text = timeText.Get()) text->SetText("00:00");
  EventBus& bus = EventBus::Instance();
  _subscriptions.Clear();
  _subscriptions.Add(bus.tickIncreased.Subscribe(
      [this](int tick) { GuardListener("UIBattleTimer.OnTickIncreased", [&] { OnTickIncreased(tick); }); }));
  _subscriptions.Add(bus.feverStarted.Subscribe([this] { OnFeverStarted(); }));
}

void UIBattleTimer::OnFeverStarted() {
  if (eng::GameObject* fever = feverStateObj.Get()) fever->SetActive(true);
}

void UIBattleTimer::OnTickIncreased(int tick) {
  BattleContext* context = HudWidgets::Resolve(_context);
  eng::Text* text = timeText.Get();
  if (context == nullptr || text == nullptr) return;
  const Battle& battle = context->GetBattle();
  const int tickPerSecond = context->Balance().TickPerSecond();
  // A fever start of 0 or less means no fever, so the clock counts up for the whole battle.
  const bool beforeFever = battle.FeverStartTick() <= 0 || battle.Tick() < battle.FeverStartTick();
  text->SetText(beforeFever ? ElapsedText(tick, tickPerSecond) : RemainingText(battle.EndTick() - battle.Tick(), tickPerSecond));
}
