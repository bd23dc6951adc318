#pragma once

#include <functional>
#include <memory>
#include <string>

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

  static const eng::Color PanelColor;
  static const eng::Color ConfirmColor;
  static const eng::Color CancelColor;
  static const eng::Color TitleColor;
  static const eng::Color TextColor;

  // Registers the panel sprite with the running engine's resources.
  static void Register();
  static std::shared_ptr<eng::Sprite> PanelSprite();

  // Stretches root over its parent: the shape of a popup's and a background's root.
  static eng::RectTransform& FullScreen(eng::GameObject& root);
  static eng::Image& Panel(eng::Transform& parent, const std::string& name, eng::Vector2 position, eng::Vector2 size,
                           eng::Color color = PanelColor);
  static eng::Text& Label(eng::Transform& parent, const std::string& name, eng::Vector2 position, eng::Vector2 size,
                          float fontSize, eng::Color color = TextColor);
  // A panel with a centred label that runs onClick when tapped.
  static eng::Button& TextButton(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                 eng::Vector2 size, const std::string& label, eng::Color color,
                                 std::function<void()> onClick);
};
