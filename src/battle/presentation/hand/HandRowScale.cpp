/*
 * Scales the row evenly in x and y from its parent's width, on enabling and again each frame, so a
 * changed slot count also takes effect.
 */
#include "battle/presentation/hand/HandRowScale.h"

#include "battle/presentation/BattleZones.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

float HandRowScale::Scale() const {
  const eng::RectTransform* rect = GetComponent<eng::RectTransform>();
  const eng::RectTransform* parent = rect != nullptr ? rect->ParentRect() : nullptr;
  // Without a parent rect there is no width to fit, so the row keeps full size.
  if (parent == nullptr) return 1.0f;
  return BattleZones::HandScale(parent->Size().x, slots);
}

void HandRowScale::Apply() {
  const float scale = Scale();
  GetTransform().SetLocalScale({scale, scale, 1.0f});
}
