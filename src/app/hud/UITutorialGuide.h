#pragma once

#include "foundation/events/GameEvent.h"
#include "foundation/utils/Tutorial.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// A pointer to a tutorial step, shown while its tutorial is not completed.
class UITutorialGuide : public eng::Component {
 public:
  TutorialType type = TutorialType::None;
  eng::Handle<eng::GameObject> root;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnTutorialCompleted(int completed);

  EventSubscriptions _listeners;
};
