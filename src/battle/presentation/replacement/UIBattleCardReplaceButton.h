#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class BattleContext;

// The battle screen's button that opens the card replacement, showing whether a swap is left and
// how long until the next one may be made.
class UIBattleCardReplaceButton : public eng::Component {
 public:
  static constexpr const char* CountNotEnoughKey = "ALERTER_REPLACE_COUNT_NOT_ENOUGH";
  static constexpr const char* NotYetKey = "ALERTER_NOT_AVAILABLE_REPLACE_CARD_YET";

  // Where the battle stands for a swap.
  struct Availability {
    bool countLeft = false;  // fewer swaps made than allowed
    int untilAvailable = 0;  // ticks until the earliest swap time; 0 or less: passed
    int untilDelayPassed = 0;  // ticks until the least time between swaps has passed
    int secondsLeft = 0;     // the longer wait, in whole seconds begun

    bool Waiting() const { return untilAvailable > 0 || untilDelayPassed > 0; }
    bool Available() const { return countLeft && !Waiting(); }
  };

  eng::Handle<eng::Text> cooldownText;
  eng::Handle<eng::GameObject> notAvailableStateObj;
  eng::Handle<eng::GameObject> cooldownStateObj;

  static Availability Check(const BattleContext& context);

  // null: the app's current context.
  void SetContext(BattleContext* context) { _context = context; }
  void OnClick();

 protected:
  void Update() override;

 private:
  BattleContext* _context = nullptr;
  int _shownSeconds = -1;  // what the label holds; -1 before the first
};
