#pragma once

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/math/Vector2.h"
#include "platform/ui/InputField.h"

class UICardList;

// Pieces the player and social popups' templates share.
class PlayerLook {
 public:
  // A light single-line text box with a grey placeholder.
  static eng::InputField& TextInput(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                    eng::Vector2 size, const std::string& placeholder, float fontSize);
  // The cells of the grid below.
  static constexpr eng::Vector2 GridCell{200.0f, 260.0f};
  static constexpr float GridSpacing = 20.0f;
  // A card list of the built-in tiles laid out in a grid of `columns`.
  static UICardList& CardGrid(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                              eng::Vector2 size, int columns);
};
