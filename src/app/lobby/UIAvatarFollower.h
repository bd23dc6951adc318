#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/math/Vector3.h"

class Avatar;

// A UI element that stays over an avatar on screen: every frame it moves to the main camera's
// view of the avatar's position plus its offset, and it goes when its avatar goes.
class UIAvatarFollower : public eng::Component {
 public:
  Avatar* Owner() const { return _owner.Get(); }

  // Places the element now; false (and the element is on its way out) once its avatar is gone.
  bool Follow();

 protected:
  void SetOwner(Avatar& owner);
  virtual eng::Vector3 Offset() const = 0;
  void LateUpdate() override { Follow(); }

 private:
  eng::Handle<Avatar> _owner;
};
