#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// The ground of the lobby that a touch can walk to: a box in the world's x-y plane around its
// object, `size` across, at the object's z. Only touches that land on an active one count.
class LobbyWalkArea final : public eng::Component {
 public:
  eng::Vector2 size{19.2f, 6.0f};
  eng::Vector2 offset{};

  bool Contains(eng::Vector2 point) const;

  // The point on the first active area under the world point (x, y): that point at the area's
  // world z. False when no area lies there.
  static bool Raycast(eng::Vector2 point, eng::Vector3& hit);
};
