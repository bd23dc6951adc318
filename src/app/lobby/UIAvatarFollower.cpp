/*
 * Places a UI element at its avatar's screen position, in the local coordinates of its parent
 * rect, then shifts it clear of other UI.
 */
#include "app/lobby/UIAvatarFollower.h"

#include "app/lobby/Avatar.h"
#include "app/ui/UIKeepClear.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/gfx/Camera.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

void UIAvatarFollower::SetOwner(Avatar& owner) { _owner = &owner; }

bool UIAvatarFollower::Follow() {
  Avatar* owner = _owner.Get();
  // A disabled avatar counts as gone too, and the element destroys its own object.
  if (!owner || !owner->Enabled()) {
    eng::Object::Destroy(GetGameObject());
    return false;
  }
  const eng::Camera* camera = eng::Camera::Main();
  const auto* parent = GetTransform().Parent() ? GetTransform().Parent()->GetGameObject().GetComponent<eng::RectTransform>() : nullptr;
  // With nothing to measure against, the element stays where it is and still returns true, because
  // its avatar is alive.
  if (!camera || !parent) return true;
  const eng::Vector3 screen = camera->WorldToScreenPoint(owner->GetTransform().Position() + Offset());
  eng::Vector2 local;
  if (!parent->ScreenPointToLocal({screen.x, screen.y}, nullptr, local)) return true;
  // Placed first, because the overlap below is measured from where the element now stands on
  // screen.
  GetTransform().SetLocalPosition({local.x, local.y, 0.0f});
  // Beside the panels and the other pieces in its way, not under or over them.
  const eng::Vector2 away = UIKeepClear::Away(UIKeepClear::OnScreen(GetGameObject()), UIKeepClear::Areas(&GetGameObject()),
                                              UIKeepClear::OnScreen(parent->GetGameObject()));
  // The shift is in screen units, so it is added to the screen point and converted again: (500,
  // 300) moved by (0, 40) converts (500, 340).
  if ((away.x != 0.0f || away.y != 0.0f) &&
      parent->ScreenPointToLocal({screen.x + away.x, screen.y + away.y}, nullptr, local)) {
    GetTransform().SetLocalPosition({local.x, local.y, 0.0f});
  }
  return true;
}
