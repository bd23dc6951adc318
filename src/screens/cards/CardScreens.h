#pragma once

#include <string_view>

// Puts the card screen into the main scene among the views, and the card, deck-change and
// preferred-cards popups' templates with it. Once, before the app starts.
class CardScreens {
 public:
  static constexpr std::string_view ScenePart = "cards";

  static void Install();
  // The templates, then the card view under the scene's views; with the running engine.
  static void Build();
  static void RegisterTemplates();
};
