#pragma once

#include "platform/engine/Component.h"

// The main scene's start-up: makes sure the long-lived services exist, sets up the views and the
// HUD, and shows the main view once the player is logged in (connecting first when the client is
// not).
class MainSceneBootstrap final : public eng::Component {
 protected:
  void Awake() override;
};
