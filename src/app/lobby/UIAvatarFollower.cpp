#include "app/lobby/UIAvatarFollower.h"

#include "app/lobby/Avatar.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/gfx/Camera.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

void UIAvatarFollower::SetOwner(Avatar& owner) { _owner = &owner; }

bool UIAvatarFollower::Follow() {
  Avatar* owner = _owner.Get();
  if (!owner || !owner->Enabled()) {
    eng::Object::Destroy(GetGameObject());
    return false;
  }
  const eng::Camera* camera = eng::Camera::Main();
  const auto* parent = GetTransform().Parent() ? GetTransform().Parent()->GetGameObject().GetComponent<eng::RectTransform>() : nullptr;
  if (!camera || !parent) return true;
  const eng::Vector3 screen = camera->WorldToScreenPoint(owner->GetTransform().Position() + Offset());
  eng::Vector2 local;
  if (parent->ScreenPointToLocal({screen.x, screen.y}, nullptr, local)) GetTransform().SetLocalPosition({local.x, local.y, 0.0f});
  return true;
}
