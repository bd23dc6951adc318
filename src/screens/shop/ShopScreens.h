#pragma once

#include <string_view>

// Puts the shop into the app: its view in the main scene and the event products' detail popup.
// Once, before the app starts.
class ShopScreens {
 public:
  static constexpr std::string_view ScenePart = "shop";

  static void Install();
  static void RegisterTemplates();
  // The templates and the view, with the running engine's main scene.
  static void Build();
};
