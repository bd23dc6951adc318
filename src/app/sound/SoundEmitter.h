#pragma once

#include <string>

#include "app/sound/Mixer.h"
#include "platform/engine/Component.h"

// Plays one common sound each time it is enabled (a panel that sounds as it appears).
class SoundEmitter : public eng::Component {
 public:
  Mixer mixer = Mixer::Ui;
  // A common-sound key of the sound table.
  std::string key;

 protected:
  void OnEnable() override;
};
