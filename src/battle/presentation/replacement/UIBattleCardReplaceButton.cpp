/*
 * Drives the button that opens the card swap. Check works out from the battle's tick and the
 * balance data whether a swap is left and how long the wait is. Update uses it each frame to
 * switch the state objects and the countdown, and OnClick calls it again to choose between the
 * popup and an alert. In both, a used-up count comes before a wait.
 */
#include "battle/presentation/replacement/UIBattleCardReplaceButton.h"

#include <algorithm>
#include <string>

#include "app/ui/UIAlerter.h"
#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/hud/HudWidgets.h"
#include "battle/presentation/replacement/UIBattleReplaceCardPopup.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace {

void SetActive(const eng::Handle<eng::GameObject>& object, bool active) {
  eng::GameObject* live = object.Get();
  if (live != nullptr && live->ActiveSelf() != active) live->SetActive(active);
}

}  // namespace

UIBattleCardReplaceButton::Availability UIBattleCardReplaceButton::Check(const BattleContext& context) {
  const CommonBalanceData& common = context.Balance().Common();
  const Battle& battle = context.GetBattle();
  Availability availability;
  availability.countLeft = battle.ReplaceCardCount() < common.maxReplaceCard;
  availability.untilAvailable = context.TimeToTick(common.cardReplaceAvailableTime) - battle.Tick();
  // With a delay of 200 ticks, the last swap at tick 900 and the battle at tick 1000, 200 + 900 -
  // 1000 leaves 100 ticks.
  availability.untilDelayPassed = context.TimeToTick(common.cardReplaceDelay) + battle.LastReplaceCardTick() - battle.Tick();
  // Both waits have to end, so the longer one counts. The result means something only while
  // Waiting() holds, and both callers read it only then.
  availability.secondsLeft = context.TickToTime(std::max(availability.untilAvailable, availability.untilDelayPassed));
  return availability;
}

void UIBattleCardReplaceButton::Update() {
  const BattleContext* context = HudWidgets::Resolve(_context);
  if (context == nullptr) return;
  const Availability availability = Check(*context);
  if (!availability.countLeft) {
    SetActive(notAvailableStateObj, true);
    SetActive(cooldownStateObj, false);
    return;
  }
  SetActive(notAvailableStateObj, false);
  SetActive(cooldownStateObj, availability.Waiting());
  eng::Text* text = cooldownText.Get();
  if (availability.Waiting() && text != nullptr && availability.secondsLeft != _shownSeconds) {
    text->SetText(std::to_string(availability.secondsLeft));
    _shownSeconds = availability.secondsLeft;
  }
}

void UIBattleCardReplaceButton::OnClick() {
  const BattleContext* context = HudWidgets::Resolve(_context);
  if (context == nullptr) return;
  const Availability availability = Check(*context);
  if (!availability.countLeft) {
    UIAlerter::Show(CountNotEnoughKey);
  } else if (availability.Available()) {
    // _context is passed on unresolved, so a null stays null and the popup looks up the current
    // context itself.
    GuardListener("UIBattleCardReplaceButton.OnClick", [this] { UIBattleReplaceCardPopup::Show(_context); });
  } else {
    UIAlerter::Show(NotYetKey, {availability.secondsLeft});
  }
}
