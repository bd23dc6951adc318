#pragma once

#include <functional>
#include <string>

#include "app/ui/Palette.h"
#include "app/widgets/UIToggle.h"
#include "platform/gfx/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

// The pieces the settings and account templates share, drawn in code on top of UIPopupLook.
class SettingLook {
 public:
  static constexpr eng::Color CaptionColor = Palette::Caption;
  static constexpr eng::Color AbleColor = Palette::Able;
  static constexpr eng::Color UnableColor = Palette::Unable;

  // A popup root that a background tap closes, with a titled panel; returns the panel's body.
  template <class Popup>
  static Popup& Frame(eng::GameObject& root, eng::Vector2 size, const std::string& titleKey, eng::Transform*& body);

  // Where a page's rows put their pieces, from the page's left edge: the caption, then its value.
  static constexpr float CaptionX = 40.0f;
  static constexpr float CaptionWidth = 280.0f;
  static constexpr float ValueX = CaptionX + CaptionWidth + 20.0f;
  static constexpr float LineHeight = 56.0f;

  // A left-aligned caption in the captions' colour, its top-left corner at `at` from the page's.
  static eng::Text& Caption(eng::Transform& parent, const std::string& name, eng::Vector2 at, const std::string& key);
  // A row `top` below the page's top edge: its caption at the left, its value label after it;
  // returns the value label.
  static eng::Text& Row(eng::Transform& parent, const std::string& name, float top, const std::string& captionKey,
                        float valueWidth = 560.0f);
  // An on/off switch with an "On" and an "Off" face, its top-left corner at `at` from the page's.
  static UIToggle& Toggle(eng::Transform& parent, const std::string& name, eng::Vector2 at);
  // A tab button for a UITab row.
  static void TabButton(eng::Transform& row, int type, eng::Vector2 position, eng::Vector2 size,
                        const std::string& labelKey);
  // A light text box with a placeholder.
  static eng::InputField& Input(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                eng::Vector2 size, const std::string& placeholderKey, eng::InputField::LineType lines);
  // A small button labelled with a key's text.
  static eng::GameObject& Button(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                 eng::Vector2 size, const std::string& labelKey, std::function<void()> onClick,
                                 float fontSize = 34.0f);

 private:
  static eng::Transform& MakeFrame(eng::GameObject& root, eng::Vector2 size, const std::string& titleKey);
};

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"

template <class Popup>
Popup& SettingLook::Frame(eng::GameObject& root, eng::Vector2 size, const std::string& titleKey,
                          eng::Transform*& body) {
  body = &MakeFrame(root, size, titleKey);
  auto& popup = root.AddComponent<Popup>();
  popup.closeWhenClickBackground = true;
  popup.useDefaultBackground = true;
  return popup;
}
