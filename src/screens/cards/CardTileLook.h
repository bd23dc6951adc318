#pragma once

#include "platform/engine/Transform.h"
#include "platform/math/Vector2.h"
#include "screens/cards/UICardInfo.h"

// The face of a card tile, 200 x 260: the cost gem and the level on a strip along the top, the
// portrait in a window below them with the attribute icons down its left edge, then the name plate
// and the experience gauge. The card art carries its own gem and monogram band; the window shows
// only its portrait, so the tile's own texts never sit on the art's.
class CardTileLook {
 public:
  static constexpr eng::Vector2 Size{200.0f, 260.0f};

  // Builds the face under body (a rectangle of Size) and fills the tile's parts with it.
  static void Face(eng::Transform& body, UICardInfo& tile);
};
