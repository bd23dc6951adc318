/*
 * Tests world points against the walkable boxes and reports the first active one that contains the
 * point.
 */
#include "app/lobby/LobbyWalkArea.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

bool LobbyWalkArea::Contains(eng::Vector2 point) const {
  const eng::Vector3 centre = GetTransform().Position();
  const float dx = point.x - (centre.x + offset.x);
  const float dy = point.y - (centre.y + offset.y);
  // Edges count as inside. With size (19.2, 7.4), offset (0, -1.7) and the object at the origin, y
  // runs from -5.4 to 2.0.
  return std::fabs(dx) <= size.x * 0.5f && std::fabs(dy) <= size.y * 0.5f;
}

bool LobbyWalkArea::Raycast(eng::Vector2 point, eng::Vector3& hit) {
  for (const LobbyWalkArea* area : eng::Object::FindObjectsOfType<LobbyWalkArea>()) {
    if (!area->IsActiveAndEnabled() || !area->Contains(point)) continue;
    hit = {point.x, point.y, area->GetTransform().Position().z};
    return true;
  }
  return false;
}
