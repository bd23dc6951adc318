#pragma once

// The GameClient builders of the profile, the main view's entry request, season rewards and tools. A base of GameClient, so that a screen calls them
// on GameClient::Instance(); it keeps no state of its own.
class GameClientProfile {
 protected:
  GameClientProfile() = default;
  ~GameClientProfile() = default;
};
