#pragma once

#include <memory>

#include "battle/presentation/hand/UICard.h"
#include "foundation/singletons/ObjectPool.h"

namespace eng {
class Template;
}  // namespace eng

// The hand's card views: taken with Spawn, given back with Despawn, never destroyed by the hand.
class UICardPool : public ObjectPool<UICard> {
 public:
  // What new card views are made from.
  std::shared_ptr<const eng::Template> cardTemplate;

  // Back into the scene's card pool; without one the card only goes inactive.
  static void Return(UICard& card);

 protected:
  UICard* Create() override;
};
