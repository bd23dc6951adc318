/*
 * Keeps the pressed flag from pointer events and recomputes the target's tint every LateUpdate, so
 * state changes need no notification.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"

namespace eng {

void Selectable::Awake() {
  if (!_target) _target = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
  if (!_interactable) return false;
  for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
    const CanvasGroup* group = t->GetGameObject().GetComponent<CanvasGroup>();
    if (group == nullptr || !group->Enabled()) continue;
    if (!group->Interactable()) return false;
    // This group's own setting has already counted; only those further up are skipped.
    if (group->IgnoreParentGroups()) break;
  }
  return true;
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button == PointerButton::Left && IsInteractable()) _pressed = true;
}

// Any button releases, even when no longer interactable, so the pressed state cannot stick.
void Selectable::OnPointerUp(PointerEventData&) { _pressed = false; }

void Selectable::OnDisable() {
  _pressed = false;
  if (Graphic* g = _target.Get()) g->SetTint(Color::white);
}

void Selectable::LateUpdate() {
  if (Graphic* g = _target.Get()) g->SetTint(!IsInteractable() ? disabledColor : _pressed ? pressedColor : normalColor);
}

}  // namespace eng
