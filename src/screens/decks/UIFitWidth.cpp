/*
 * Applies one scale to both axes on each LateUpdate, taken from the ratio of the parent's width to
 * its own.
 */
#include "screens/decks/UIFitWidth.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

void UIFitWidth::LateUpdate() {
  const auto* own = GetComponent<eng::RectTransform>();
  const eng::Transform* parent = GetTransform().Parent();
  const auto* room = parent != nullptr ? parent->GetGameObject().GetComponent<eng::RectTransform>() : nullptr;
  if (own == nullptr || room == nullptr || own->Size().x <= 0.0f) return;
  // A parent 900 wide and a row 1200 wide give 0.75; a parent 1500 wide gives 1.25, capped at
  // maxScale.
  const float scale = std::min(maxScale, room->Size().x / own->Size().x);
  GetTransform().SetLocalScale({scale, scale, 1.0f});
}
