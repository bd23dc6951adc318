#pragma once

#include <string_view>

#include "battle/simulation/SceneLink.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

// A scene object as the battle world sees it: its tag tells the simulation which pool owns it, and
// destroying it ends its entity at once, as a headless stand-in does, so a battle with a window
// keeps the same entities tick by tick as one without.
class SceneObjectLink final : public SceneLink {
 public:
  explicit SceneObjectLink(eng::GameObject& object) : _object(object) {}

  // Empty once the object is gone.
  eng::GameObject* Object() const { return _object.Get(); }
  eng::Transform* GetTransform() const;

  std::string_view Tag() const override;
  void Destroy() override;

  // The object behind a link made by this presentation; null for any other link or a gone object.
  static eng::GameObject* ObjectOf(const SceneLink* link);

 private:
  eng::Handle<eng::GameObject> _object;
};
