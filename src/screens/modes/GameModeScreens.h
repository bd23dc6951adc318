#pragma once

#include <string_view>

// Puts the game-mode, invitation and invitation-answer popups into the app: their templates and a
// rewarded-ad host in the main scene, and the links through which the main view's start button
// and the invitation banner open them. Once, before the app starts.
class GameModeScreens {
 public:
  static constexpr std::string_view ScenePart = "game modes";

  static void Install();
  // The three popup templates, with the running engine.
  static void RegisterTemplates();
};
