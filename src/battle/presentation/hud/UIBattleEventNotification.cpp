/*
 * Watches the ticks of the battle and fades a notice in and out when the remaining seconds reach
 * the next pending mark. Marks are used up as they are announced, and a change of view restores
 * them, so the next battle starts with the full list. One sequence drives the fading, and it is
 * killed before a new notice or a hide.
 */
#include "battle/presentation/hud/UIBattleEventNotification.h"

#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/hud/HudWidgets.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "platform/anim/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

void UIBattleEventNotification::OnInitialize() {
  _group = GetComponent<eng::CanvasGroup>();
  Reset();
  EventBus& bus = EventBus::Instance();
  _subscriptions.Clear();
  _subscriptions.Add(bus.viewChanged.Subscribe([this](const ViewChangeEventData& change) {
    GuardListener("UIBattleEventNotification.OnViewChanged", [&] { OnViewChanged(change); });
  }));
  _subscriptions.Add(bus.tickIncreased.Subscribe(
      [this](int tick) { GuardListener("UIBattleEventNotification.OnTickIncreased", [&] { OnTickIncreased(tick); }); }));
}

void UIBattleEventNotification::OnCleanup() {
  _subscriptions.Clear();
  _sequence.Kill();
}

// Taken from the back, so 60 is announced before 30.
void UIBattleEventNotification::Reset() { _remainTimeNotifications = {30, 60}; }

void UIBattleEventNotification::OnViewChanged(const ViewChangeEventData& /*change*/) {
  _sequence.Kill();
  Hide();
  Reset();
}

void UIBattleEventNotification::OnTickIncreased(int /*tick*/) {
  if (_remainTimeNotifications.empty()) return;
  const BattleContext* context = HudWidgets::Resolve(_context);
  if (context == nullptr) return;
  const int tickPerSecond = context->Balance().TickPerSecond();
  if (tickPerSecond <= 0) return;
  const Battle& battle = context->GetBattle();
  // Truncated as the clock shows them, so the notice agrees with the clock.
  const int seconds = static_cast<int>(1.0f / static_cast<float>(tickPerSecond) * static_cast<float>(battle.EndTick() - battle.Tick()));
  // Only the last mark is compared, so 30 waits until 60 has been announced. At 10 ticks a second,
  // 609 ticks left make 60.9, truncated to 60, which matches.
  if (seconds != _remainTimeNotifications.back()) return;
  // Removed at the first match, or the remaining ticks of the same second would repeat the notice.
  _remainTimeNotifications.pop_back();
  Notify(Localization::Current().GetFormat(CountdownKey, seconds));
}

void UIBattleEventNotification::Notify(const std::string& message) {
  // The earlier notice's closing callback would otherwise hide this one early.
  _sequence.Kill();
  Show();
  if (eng::Text* text = remainTimeText.Get()) text->SetText(message);
  if (eng::CanvasGroup* group = _group.Get()) {
    // Starts transparent; half a second in, two seconds held and half a second out make three
    // seconds.
    group->SetAlpha(0.0f);
    const eng::Handle<UIBattleEventNotification> self(*this);
    _sequence = eng::Tweens::NewSequence()
                    .Append(eng::Tweens::Fade(*group, 1.0f, FadeSeconds))
                    .AppendInterval(HoldSeconds)
                    .Append(eng::Tweens::Fade(*group, 0.0f, FadeSeconds))
                    .AppendCallback([self] {
                      if (self) self->Hide();
                    })
                    .SetTarget(*group);
  }
  EventBus::Instance().battleRemainTimeNotified.Raise();
}
