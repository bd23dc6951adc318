/*
 * Works out one scale for both axes from the parent's size less the margins, and writes it to the
 * transform.
 */
#include "app/widgets/UIFitInParent.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

void UIFitInParent::Fit() {
  const auto* own = GetComponent<eng::RectTransform>();
  const eng::Transform* parent = GetTransform().Parent();
  const auto* room = parent != nullptr ? parent->GetGameObject().GetComponent<eng::RectTransform>() : nullptr;
  // Sizes of zero or less are refused here because both are divisors below.
  if (own == nullptr || room == nullptr || own->Size().x <= 0.0f || own->Size().y <= 0.0f) return;
  const eng::Vector2 space = room->Size() - eng::Vector2{2.0f * margin, 2.0f * margin};
  // With maxScale 1 and margin 10, a width of 400 in a parent 320 wide gives 300 / 400 = 0.75.
  float scale = std::min(maxScale, space.x / own->Size().x);
  if (fitHeight) scale = std::min(scale, space.y / own->Size().y);
  if (scale <= 0.0f) return;  // a parent not laid out yet
  GetTransform().SetLocalScale({scale, scale, 1.0f});
}
