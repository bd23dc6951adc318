#pragma once

#include <memory>

#include "battle/presentation/hpbars/BattleText.h"
#include "foundation/singletons/ObjectPool.h"

namespace eng {
class Template;
}  // namespace eng

// The scene's pool of floating battle texts.
class BattleTextPool final : public ObjectPool<BattleText> {
 public:
  // What new texts are made from; the built-in text when none is set.
  std::shared_ptr<const eng::Template> textTemplate;

  // Back into the scene's pool; without one the text only goes inactive.
  static void Return(BattleText& text);

 protected:
  BattleText* Create() override;
};
