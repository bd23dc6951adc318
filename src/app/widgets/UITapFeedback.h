#pragma once

#include "app/widgets/UIButtonSound.h"
#include "platform/engine/GameObject.h"

// The click sound and the scale punch of a tapped button, put on every button of the product by
// the code that builds it, so that no screen can leave one silent.
class UITapFeedback {
 public:
  // Placing it again only changes the sound.
  static void Place(eng::GameObject& button, UIButtonSound::Type sound = UIButtonSound::Type::Basic);
};
