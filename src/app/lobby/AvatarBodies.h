#pragma once

#include "platform/engine/Lifetime.h"

namespace eng {
class GameObject;
}  // namespace eng

// What the lobby needs of the characters: a character object of a card type, its fade, its walk
// and its return. The character pool lives with the battle presentation, above the app, and
// installs itself here; until it does, and once it is gone, a stand-in gives each avatar a rig of
// the card's art of its own and destroys it when it comes back.
class AvatarBodies {
 public:
  virtual ~AvatarBodies() = default;

  // An active character object of the card type, a root of the scene; null when the type has no
  // art to show. useOriginalScale leaves out the card's hero scale.
  virtual eng::GameObject* Get(int type, bool useOriginalScale) = 0;
  virtual void Return(eng::GameObject& body) = 0;
  virtual void SetAlpha(eng::GameObject& body, float alpha) = 0;
  // Turns the walking animation on or off.
  virtual void SetMoving(eng::GameObject& body, bool moving) = 0;

  // The installed source while its token lives, otherwise the stand-in.
  static AvatarBodies& Current();
  // Not owned: `alive` tells when the source is gone (a component's Lifetime()).
  static void Install(AvatarBodies& bodies, eng::LifetimeToken alive);
  static void Uninstall();
};
