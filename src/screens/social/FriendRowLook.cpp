/*
 * Builds a social row from fixed measurements: a root with a stretched panel, a framed avatar at
 * the left, three text lines and a run of buttons from the right edge. BuildParts returns plain
 * pointers to the picture and the texts, which the header's Build stores on the row's item. Parts
 * are pinned to an edge or corner of the row, so their positions are offsets from it: negative y
 * goes down from the top, negative x goes in from the right.
 */
#include "screens/social/FriendRowLook.h"

#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "app/ui/UIPopupLook.h"
#include "foundation/localization/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UIBuilder.h"
#include "screens/mail/ScrollColumn.h"

namespace {

constexpr eng::Vector2 RowSize{1100.0f, 130.0f};
constexpr float Pad = Palette::Padding;
constexpr float AvatarSize = 110.0f;
constexpr eng::Vector2 ButtonSize{136.0f, 90.0f};
constexpr float ButtonGap = 14.0f;

// A line pinned by its top-left corner to the row's.
eng::Text& Line(eng::Transform& row, const std::string& name, eng::Vector2 at, eng::Vector2 size, float font,
                eng::Color color) {
  eng::Text& label = UIPopupLook::Label(row, name, {}, size, font, color);
  ScreenZones::Pin(label.Rect(), ScreenZones::TopLeft, at, size);
  label.SetAlignment(eng::TextAnchor::MiddleLeft);
  label.SetRaycastTarget(false);
  return label;
}

}  // namespace

void FriendRowLook::Root(eng::GameObject& root) {
  ScrollColumn::ItemRoot(root, RowSize);
  UIPopupLook::Panel(root.GetTransform(), "Panel", {}, RowSize, Palette::Row).Rect().Stretch();
}

eng::Image& FriendRowLook::Avatar(eng::Transform& row, float inset, float size) {
  eng::Image& frame = UIPopupLook::Panel(row, "AvatarFrame", {}, {}, Palette::Panel);
  ScreenZones::Pin(frame.Rect(), ScreenZones::Left, {inset, 0.0f}, {size, size});
  frame.SetRaycastTarget(false);
  // Clips the picture to the frame, so one that is fitted larger than the square does not spill
  // over the row.
  frame.GetGameObject().AddComponent<eng::RectMask>();
  // The holder, not the frame, shrinks to fit the picture in.
  eng::RectTransform& holder = eng::UIBuilder::CreateRect("AvatarHolder", frame.GetTransform());
  holder.Stretch();
  eng::Image& avatar =
      eng::UIBuilder::CreateImage("Avatar", holder.GetTransform(), {}, {size, size}, eng::Color::white.WithAlpha(0.0f));
  avatar.SetRaycastTarget(false);
  return avatar;
}

FriendRowLook::Parts FriendRowLook::BuildParts(eng::GameObject& root, const std::vector<Action>& actions) {
  eng::Transform& row = root.GetTransform();
  // The avatar in a frame at the left, the buttons from the right edge, the texts between.
  eng::Image& avatar = Avatar(row, Pad, AvatarSize);
  // The gap is counted once per button, so the leftmost button also keeps its distance from the
  // texts. Two buttons take 2 * (136 + 14) = 300, which leaves 690 - 3 * Pad for the texts.
  const float buttons = static_cast<float>(actions.size()) * (ButtonSize.x + ButtonGap);
  constexpr float TextX = Pad + AvatarSize + Pad;
  const float textWidth = RowSize.x - TextX - Pad - buttons;
  Parts parts{&avatar,
              &Line(row, "Name", {TextX, -14.0f}, {textWidth, 56.0f}, 38.0f, Palette::Text),
              &Line(row, "LastLoginTime", {TextX, -76.0f}, {textWidth * 0.6f, 40.0f}, Palette::CaptionFont, Palette::Caption),
              &Line(row, "Lp", {TextX + textWidth * 0.6f, -76.0f}, {textWidth * 0.4f, 40.0f}, Palette::CaptionFont,
                    Palette::Points)};
  const Localization& texts = Localization::Current();
  float right = -Pad;
  // Buttons are placed from the right edge inward, so the list is walked backwards to read left to
  // right. With two actions the second ends at -Pad and the first at -Pad - 150.
  for (auto action = actions.rbegin(); action != actions.rend(); ++action) {
    eng::Button& button = UIPopupLook::TextButton(row, action->name, {}, ButtonSize, texts.Get(action->labelKey),
                                                  action->color, action->onClick);
    ScreenZones::Pin(*button.GetComponent<eng::RectTransform>(), ScreenZones::Right, {right, 0.0f}, ButtonSize);
    if (eng::Text* label = button.GetGameObject().GetComponentInChildren<eng::Text>()) label->SetFontSize(Palette::CaptionFont);
    right -= ButtonSize.x + ButtonGap;
  }
  return parts;
}
