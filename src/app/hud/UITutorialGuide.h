#pragma once

#include "foundation/events/GameEvent.h"
#include "foundation/utils/Tutorial.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"
#include "platform/math/Vector2.h"

// A pointer to a tutorial step, shown while its tutorial is not completed.
class UITutorialGuide : public eng::Component {
 public:
  TutorialType type = TutorialType::None;
  eng::Handle<eng::GameObject> root;

  // Puts a pulsing highlight of `size` over a button, shown until that tutorial is completed.
  static UITutorialGuide& Place(eng::Transform& button, TutorialType type, eng::Vector2 size);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnTutorialCompleted(int completed);

  EventSubscriptions _listeners;
};
