#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ui/Palette.h"
#include "foundation/core/GameResource.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Sprite.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The shared look of the framework's templates, drawn in code: a rounded panel, buttons and
// labels. Every popup, toast and banner template is made from these pieces.
class UIPopupLook {
 public:
  static constexpr std::string_view PanelSpriteName = "Sprite/UI/Panel";

  static constexpr eng::Color PanelColor = Palette::Panel;
  static constexpr eng::Color ConfirmColor = Palette::Confirm;
  static constexpr eng::Color CancelColor = Palette::Cancel;
  static constexpr eng::Color TitleColor = Palette::Title;
  static constexpr eng::Color TextColor = Palette::Text;

  // Registers the panel sprite with the running engine's resources.
  static void Register();
  static std::shared_ptr<eng::Sprite> PanelSprite();

  // Stretches root over its parent: the shape of a popup's and a background's root.
  static eng::RectTransform& FullScreen(eng::GameObject& root);
  static eng::Image& Panel(eng::Transform& parent, const std::string& name, eng::Vector2 position, eng::Vector2 size,
                           eng::Color color = PanelColor);
  static eng::Text& Label(eng::Transform& parent, const std::string& name, eng::Vector2 position, eng::Vector2 size,
                          float fontSize, eng::Color color = TextColor);
  // Sets the text's font size to the largest of largest, largest - 2, ... smallest at which it
  // fits its box on one line: for text of any length (a player's name) in a fixed box.
  static void FitWidth(eng::Text& text, float largest, float smallest);
  // Shrinks the image's parent so that the image, at its own size and scale (a card picture
  // comes at its pixels), fits inside the parent's rectangle, centred in it; never enlarges.
  static void FitInParent(eng::Image& image);
  // The small art of a currency or other granted item, a flat swatch of its colour where the
  // icon table has none.
  static eng::Image& ResourceIcon(eng::Transform& parent, const std::string& name, GameResourceCategory category,
                                  eng::Vector2 size);
  // Turns an existing image into that art.
  static void SetResourceIcon(eng::Image& icon, GameResourceCategory category);
  // A panel with a centred label that runs onClick when tapped.
  static eng::Button& TextButton(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                 eng::Vector2 size, const std::string& label, eng::Color color,
                                 std::function<void()> onClick);
};
