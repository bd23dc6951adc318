#include "app/widgets/UIButtonScale.h"

#include "platform/anim/Tweens.h"

void UIButtonScale::OnPointerClick(eng::PointerEventData& /*data*/) {
  // A punch springs back to the scale it started from: one begun mid-swell would keep the button
  // swollen, so the running one first finishes at rest.
  _punch.Complete();
  _punch = eng::Tweens::PunchScale(GetTransform(), {to, to, to}, time, 10, 1.0f);
}
