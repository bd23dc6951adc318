#pragma once

#include "foundation/BattleTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

// The battlefield's backdrop: one picture for ranked battles and one for every other kind.
class BattleGround : public eng::Component {
 public:
  eng::Handle<eng::GameObject> dualImage;
  eng::Handle<eng::GameObject> otherImage;

  // The scene's backdrop, or null when the scene has none.
  static BattleGround* Instance();

  void Show(BattleType type);
  void Hide();
};
