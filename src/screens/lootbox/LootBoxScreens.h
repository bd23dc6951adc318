#pragma once

#include <string_view>

// Puts the loot-box screen into the app: its view in the main scene, its popups' templates, the
// reveal popup that the opening's answer shows and the new-hero popup that rewards show. Once,
// before the app starts.
class LootBoxScreens {
 public:
  static constexpr std::string_view ScenePart = "lootbox";

  static void Install();
  static void RegisterTemplates();
  // The templates and the view, with the running engine's main scene.
  static void Build();
};
