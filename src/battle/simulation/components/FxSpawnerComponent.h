#pragma once

#include <memory>
#include <string>

#include "platform/math/Vector3.h"

class SceneLink;

// Presentation: an effect to show from spawnTick on. A managed value shared by the entities that
// carry it; never read by the rules.
struct FxSpawnerComponent {
  std::string templateName;  // the stored object template of the effect
  eng::Vector3 position;     // world position
  std::weak_ptr<SceneLink> target;  // followed; may be none
  bool inverse = false;  // mirrored
  int spawnTick = 0;
  int keepTime = 0;  // ticks it stays
};
