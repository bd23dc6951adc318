#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"

// Keeps a part of the battle's top row off the nexus columns on a screen so wide that the towers
// reach up to the row (BattleZones::TopRowInset): a container stretched over the screen gives up
// that much of each side, so that what is pinned inside it follows; a piece pinned to the left edge
// moves right by it. Follows the window as it resizes.
class TopRowInset : public eng::Component {
 public:
  enum class Kind { Container, LeftPiece };
  Kind kind = Kind::Container;

 protected:
  void Start() override;
  void Update() override;

 private:
  eng::Vector2 _position;
  eng::Vector2 _size;
};
