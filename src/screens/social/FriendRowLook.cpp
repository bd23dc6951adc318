#include "screens/social/FriendRowLook.h"

#include "app/ui/UIPopupLook.h"
#include "foundation/localization/Localization.h"
#include "platform/ui/UIBuilder.h"
#include "screens/mail/ScrollColumn.h"

namespace {

constexpr eng::Vector2 RowSize{1100.0f, 130.0f};
const eng::Color RowColor{0.2f, 0.24f, 0.34f, 1.0f};
const eng::Color CaptionColor{0.7f, 0.75f, 0.85f, 1.0f};
const eng::Color PointColor{1.0f, 0.8f, 0.45f, 1.0f};

eng::Text& Left(eng::Transform& row, const std::string& name, eng::Vector2 position, eng::Vector2 size, float font,
                eng::Color color) {
  eng::Text& label = UIPopupLook::Label(row, name, position, size, font, color);
  label.SetAlignment(eng::TextAnchor::MiddleLeft);
  label.SetRaycastTarget(false);
  return label;
}

}  // namespace

void FriendRowLook::Root(eng::GameObject& root) {
  ScrollColumn::ItemRoot(root, RowSize);
  UIPopupLook::Panel(root.GetTransform(), "Panel", {}, RowSize, RowColor).Rect().Stretch();
}

FriendRowLook::Parts FriendRowLook::BuildParts(eng::GameObject& root, const std::vector<Action>& actions) {
  eng::Transform& row = root.GetTransform();
  eng::Image& avatar = eng::UIBuilder::CreateImage("Avatar", row, {-480.0f, 0.0f}, {110.0f, 110.0f}, eng::Color::white);
  avatar.SetRaycastTarget(false);
  Parts parts{&avatar,
              &Left(row, "Name", {-190.0f, 22.0f}, {440.0f, 56.0f}, 40.0f, UIPopupLook::TextColor),
              &Left(row, "LastLoginTime", {-190.0f, -32.0f}, {300.0f, 44.0f}, 28.0f, CaptionColor),
              &Left(row, "Lp", {20.0f, -32.0f}, {160.0f, 44.0f}, 28.0f, PointColor)};
  const Localization& texts = Localization::Current();
  float x = 540.0f - 150.0f * static_cast<float>(actions.size());
  for (const Action& action : actions) {
    UIPopupLook::TextButton(row, action.name, {x + 65.0f, 0.0f}, {136.0f, 90.0f}, texts.Get(action.labelKey),
                            action.color, action.onClick);
    x += 150.0f;
  }
  return parts;
}
