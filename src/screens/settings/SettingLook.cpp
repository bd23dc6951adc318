/*
 * Draws the common parts of the settings and account popups: the titled frame, captions, rows,
 * switches, tabs, input boxes and buttons. Each builder creates its objects under the given parent
 * and connects the component that drives them. Builders that return something give back the piece
 * a caller is likely to fill or wire further. Texts come in as localization keys and are looked up
 * once, while building, so a later change of language does not reach them from here.
 */
#include "screens/settings/SettingLook.h"

#include <utility>

#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "app/ui/UIPopupLook.h"
#include "app/widgets/UITabItem.h"
#include "app/widgets/UITapFeedback.h"
#include "foundation/localization/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIBuilder.h"

namespace {

constexpr eng::Color TabOnColor = Palette::TabOn;
constexpr eng::Color TabOffColor = Palette::TabOff;
constexpr eng::Color ToggleOnColor = Palette::ToggleOn;
constexpr eng::Color ToggleOffColor = Palette::ToggleOff;
constexpr eng::Color InputColor = Palette::InputField;
constexpr eng::Color InputTextColor = Palette::InkOnLight;
constexpr eng::Color PlaceholderColor = Palette::Placeholder;
constexpr eng::Color Clear = Palette::Clear;

// An empty key skips the lookup and gives an empty text, so a caller can leave a title, caption or
// placeholder blank.
std::string Text(const std::string& key) { return key.empty() ? std::string() : Localization::Current().Get(key); }

}  // namespace

// The part of Frame that does not depend on the popup's type, so the template in the header stays
// small. Frame calls it first and adds the popup component afterwards.
eng::Transform& SettingLook::MakeFrame(eng::GameObject& root, eng::Vector2 size, const std::string& titleKey) {
  UIPopupLook::FullScreen(root);
  root.AddComponent<eng::CanvasGroup>();
  eng::Image& panel = UIPopupLook::Panel(root.GetTransform(), "Panel", {}, size);
  eng::Transform& body = panel.GetTransform();
  // Measured from the panel's centre: on a panel 800 high the title sits at 340, which is 60 below
  // the top edge.
  UIPopupLook::Label(body, "Title", {0.0f, size.y * 0.5f - 60.0f}, {size.x - 100.0f, 80.0f}, 52.0f,
                     UIPopupLook::TitleColor)
      .SetText(Text(titleKey));
  return body;
}

eng::Text& SettingLook::Caption(eng::Transform& parent, const std::string& name, eng::Vector2 at, const std::string& key) {
  // Position and size are left empty because Pin sets both on the next line.
  eng::Text& caption = UIPopupLook::Label(parent, name, {}, {}, Palette::CaptionFont + 2.0f, CaptionColor);
  ScreenZones::Pin(caption.Rect(), ScreenZones::TopLeft, at, {CaptionWidth, LineHeight});
  caption.SetAlignment(eng::TextAnchor::MiddleLeft);
  caption.SetText(Text(key));
  return caption;
}

eng::Text& SettingLook::Row(eng::Transform& parent, const std::string& name, float top, const std::string& captionKey,
                            float valueWidth) {
  // The caption gets its own object name, "ServerCaption" for "Server", and its reference is
  // dropped: callers change just the value. `top` counts downwards while y grows upwards, hence
  // the minus sign.
  Caption(parent, name + "Caption", {CaptionX, -top}, captionKey);
  eng::Text& value = UIPopupLook::Label(parent, name, {}, {}, Palette::BodyFont);
  ScreenZones::Pin(value.Rect(), ScreenZones::TopLeft, {ValueX, -top}, {valueWidth, LineHeight});
  value.SetAlignment(eng::TextAnchor::MiddleLeft);
  return value;
}

UIToggle& SettingLook::Toggle(eng::Transform& parent, const std::string& name, eng::Vector2 at) {
  constexpr eng::Vector2 size{150.0f, 64.0f};
  // The track is the root of the switch and the part that takes the tap. Both faces have their
  // raycasts turned off, so whichever one shows, the tap reaches the object that carries UIToggle.
  eng::Image& track = eng::UIBuilder::CreateImage(name, parent, {}, size, Clear);
  ScreenZones::Pin(track.Rect(), ScreenZones::TopLeft, at, size);
  eng::Image& on = UIPopupLook::Panel(track.GetTransform(), "On", {}, size, ToggleOnColor);
  on.SetRaycastTarget(false);
  UIPopupLook::Label(on.GetTransform(), "Label", {}, size, 30.0f).SetText("ON");
  eng::Image& off = UIPopupLook::Panel(track.GetTransform(), "Off", {}, size, ToggleOffColor);
  off.SetRaycastTarget(false);
  UIPopupLook::Label(off.GetTransform(), "Label", {}, size, 30.0f).SetText("OFF");
  auto& toggle = track.GetGameObject().AddComponent<UIToggle>();
  UITapFeedback::Place(track.GetGameObject());
  toggle.onObj = &on.GetGameObject();
  toggle.offObj = &off.GetGameObject();
  // Has to come after both faces are assigned, so that the refresh has them to work with.
  toggle.Refresh();
  return toggle;
}

// Both faces are built at the same place and handed to UITabItem with the tab's number. `type`
// also goes into the object's name, so it should differ between the tabs of one row.
void SettingLook::TabButton(eng::Transform& row, int type, eng::Vector2 position, eng::Vector2 size,
                            const std::string& labelKey) {
  eng::RectTransform& button = eng::UIBuilder::CreateRect("Tab" + std::to_string(type), row, position, size);
  // The whole button takes the tap, whichever face shows.
  eng::UIBuilder::CreateImage("Hit", button.GetTransform(), {}, size, Clear);
  eng::Image& on = UIPopupLook::Panel(button.GetTransform(), "On", {}, size, TabOnColor);
  on.SetRaycastTarget(false);
  eng::Image& off = UIPopupLook::Panel(button.GetTransform(), "Off", {}, size, TabOffColor);
  off.SetRaycastTarget(false);
  // One label serves both faces. It is created after them, as a later sibling, so it draws on top.
  UIPopupLook::Label(button.GetTransform(), "Label", {}, size, 36.0f).SetText(Text(labelKey));
  auto& item = button.GetGameObject().AddComponent<UITabItem>();
  UITapFeedback::Place(button.GetGameObject());
  item.type = type;
  item.onObj = &on.GetGameObject();
  item.offObj = &off.GetGameObject();
}

// The box's image, the typed text and the placeholder are built first, then given to the
// InputField, which sits on the same object as the image.
eng::InputField& SettingLook::Input(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                    eng::Vector2 size, const std::string& placeholderKey,
                                    eng::InputField::LineType lines) {
  eng::Image& field = eng::UIBuilder::CreateImage(name, parent, position, size, InputColor);
  // Leaves 20 free at the left and right and 5 above and below. Typed text and placeholder share
  // this area, so they line up.
  const eng::Vector2 inner{size.x - 40.0f, size.y - 10.0f};
  // One line is centred vertically; longer text starts at the top and grows downwards.
  const eng::TextAnchor anchor =
      lines == eng::InputField::LineType::SingleLine ? eng::TextAnchor::MiddleLeft : eng::TextAnchor::UpperLeft;
  eng::Text& typed = eng::UIBuilder::CreateText("Text", field.GetTransform(), {}, inner, "", 38.0f, InputTextColor);
  typed.SetAlignment(anchor);
  typed.SetRaycastTarget(false);
  eng::Text& placeholder = eng::UIBuilder::CreateText("Placeholder", field.GetTransform(), {}, inner,
                                                      Text(placeholderKey), 38.0f, PlaceholderColor);
  placeholder.SetAlignment(anchor);
  placeholder.SetRaycastTarget(false);
  eng::InputField& input = field.GetGameObject().AddComponent<eng::InputField>();
  input.SetTargetGraphic(&field);
  input.SetTextComponent(&typed);
  input.SetPlaceholder(&placeholder);
  input.SetLineType(lines);
  return input;
}

eng::GameObject& SettingLook::Button(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                     eng::Vector2 size, const std::string& labelKey, std::function<void()> onClick,
                                     float fontSize) {
  eng::Button& button = UIPopupLook::TextButton(parent, name, position, size, Text(labelKey),
                                                UIPopupLook::ConfirmColor, std::move(onClick));
  // TextButton takes no font size, so it is set on the finished label. A button without a label is
  // left as it is.
  if (auto* label = button.GetGameObject().GetComponentInChildren<eng::Text>(true)) label->SetFontSize(fontSize);
  return button.GetGameObject();
}
