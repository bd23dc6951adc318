/*
 * Start records the rectangle as laid out, and each Update derives the inset one from that record,
 * not from the current rectangle, so the inset never adds up over frames.
 */
#include "battle/presentation/hud/TopRowInset.h"

#include "battle/presentation/BattleZones.h"
#include "platform/ui/RectTransform.h"

void TopRowInset::Start() {
  if (const eng::RectTransform* rect = GetComponent<eng::RectTransform>()) {
    _position = rect->AnchoredPosition();
    _size = rect->SizeDelta();
  }
  Update();
}

void TopRowInset::Update() {
  eng::RectTransform* rect = GetComponent<eng::RectTransform>();
  const eng::RectTransform* parent = rect != nullptr ? rect->ParentRect() : nullptr;
  if (parent == nullptr) return;
  const float inset = BattleZones::TopRowInset(parent->Size().x);
  // Set only on a change: every change of a rectangle renews the layout's caches.
  if (kind == Kind::Container) {
    // The inset comes off both sides: a recorded width delta of 0 with an inset of 40 becomes -80.
    const eng::Vector2 size{_size.x - 2.0f * inset, _size.y};
    if (!(rect->SizeDelta() == size)) rect->SetSizeDelta(size);
  } else {
    const eng::Vector2 position{_position.x + inset, _position.y};
    if (!(rect->AnchoredPosition() == position)) rect->SetAnchoredPosition(position);
  }
}
