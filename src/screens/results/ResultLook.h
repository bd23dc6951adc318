#pragma once

#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Text.h"

// The shared pieces of the result and reward popups' templates, and their sounds.
class ResultLook {
 public:
  // A full-screen popup root with its fading group; the panel's transform, which holds the rest.
  static eng::Transform& Panel(eng::GameObject& root, eng::Vector2 size);
  static eng::Text& Label(eng::Transform& parent, const std::string& name, eng::Vector2 position, eng::Vector2 size,
                          float fontSize, std::string text = {});
  // A group that shows a title in a colour: the win and lose states.
  static eng::GameObject& Banner(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                 std::string_view key, eng::Color color);
  // The common sound of that key on the popup channel; silence when the table or the player fails.
  static void PlayPopupSound(std::string_view key);
};
