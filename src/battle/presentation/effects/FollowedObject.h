#pragma once

#include <memory>

#include "platform/engine/Component.h"

namespace eng {
class GameObject;
}  // namespace eng

class SceneLink;
class SceneObjectLink;

// Lets effect requests follow a scene object that is no battle entity of its own, such as a unit's
// body: the object keeps the link that the requests hold weakly, so they stop following once it is
// gone.
class FollowedObject final : public eng::Component {
 public:
  // The object's link, made on first use; empty for no object.
  static std::weak_ptr<SceneLink> Of(eng::GameObject* object);

 private:
  std::shared_ptr<SceneObjectLink> _link;
};
