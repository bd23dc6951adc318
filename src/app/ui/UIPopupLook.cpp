/*
 * Draws the panel sprite and assembles the pieces that popup, toast and banner templates share.
 * Panel is the base: it tints the one white sprite, and TextButton puts a Label and a click
 * handler on top of it. Register has to run before pieces are built, since PanelSprite looks the
 * sprite up by name. The fitting helpers adjust text or pictures whose size is known only once
 * their content is set.
 */
#include "app/ui/UIPopupLook.h"

#include <algorithm>
#include <cmath>

#include "app/widgets/UITapFeedback.h"
#include "foundation/presentation/GameResourceIconTable.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Texture.h"
#include "platform/ui/UIBuilder.h"

namespace {

// White, so that the image's colour tints it: a rounded body with a brighter rim.
std::shared_ptr<eng::Sprite> DrawPanel() {
  constexpr int kSize = 32;
  constexpr int kRadius = 6;
  eng::Bitmap pixels(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Distances to the nearest vertical and horizontal edge, which fold the four corners into
      // one so that a single test rounds them all.
      const int dx = std::min(x, kSize - 1 - x);
      const int dy = std::min(y, kSize - 1 - y);
      const int cx = kRadius - dx;
      const int cy = kRadius - dy;
      // Only inside a corner's 6 by 6 square are both cx and cy positive. Pixel (1, 2) gives 5 and
      // 4, and 25 + 16 = 41 exceeds 36, so it is left undrawn; (2, 2) gives 4 and 4, and 32 keeps
      // it.
      if (cx > 0 && cy > 0 && cx * cx + cy * cy > kRadius * kRadius) continue;
      const bool rim = dx < 2 || dy < 2;
      const std::uint8_t shade = rim ? 255 : 215;
      pixels.SetPixel(x, y, eng::Color32(shade, shade, shade, 255));
    }
  }
  // The border of 8 is wider than the corner radius of 6 and the rim of 2, so slicing stretches
  // only the even middle and leaves corners and rim in shape.
  return eng::Sprite::Create(std::string(UIPopupLook::PanelSpriteName),
                             eng::Texture::Create(std::move(pixels), eng::FilterMode::Point),
                             eng::Sprite::Options{{0.5f, 0.5f}, 100.0f, eng::SpriteBorder{8, 8, 8, 8}});
}

}  // namespace

void UIPopupLook::Register() {
  eng::Resources::Register<eng::Sprite>(std::string(PanelSpriteName), eng::Resources::Factory<eng::Sprite>(DrawPanel));
}

std::shared_ptr<eng::Sprite> UIPopupLook::PanelSprite() { return eng::Resources::Load<eng::Sprite>(PanelSpriteName); }

eng::RectTransform& UIPopupLook::FullScreen(eng::GameObject& root) {
  eng::RectTransform* rect = root.GetComponent<eng::RectTransform>();
  if (!rect) rect = &root.AddComponent<eng::RectTransform>();
  rect->Stretch();
  return *rect;
}

eng::Image& UIPopupLook::Panel(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                               eng::Vector2 size, eng::Color color) {
  eng::Image& image = eng::UIBuilder::CreateImage(name, parent, position, size, color);
  // Without the sprite the panel remains a plain rectangle in its colour.
  if (auto sprite = PanelSprite()) {
    image.SetSprite(std::move(sprite));
    image.SetType(eng::Image::Type::Sliced);
  }
  return image;
}

eng::Text& UIPopupLook::Label(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                              eng::Vector2 size, float fontSize, eng::Color color) {
  eng::Text& text = eng::UIBuilder::CreateText(name, parent, position, size, "", fontSize, color);
  text.SetAlignment(eng::TextAnchor::MiddleCenter);
  // Labels let taps through to the button or panel they lie on.
  text.SetRaycastTarget(false);
  return text;
}

void UIPopupLook::FitWidth(eng::Text& text, float largest, float smallest) {
  const float room = text.Rect().Size().x;
  float size = largest;
  text.SetFontSize(size);
  // The next size is checked before it is taken, so the text never goes below smallest: from 40
  // with a smallest of 33 it tries 40, 38, 36 and 34. Text still too wide at the last size is left
  // to overflow.
  while (size - 2.0f >= smallest && text.PreferredWidth() > room) {
    size -= 2.0f;
    text.SetFontSize(size);
  }
}

void UIPopupLook::FitInParent(eng::Image& image) {
  eng::Transform* parent = image.GetTransform().Parent();
  const eng::RectTransform* box = parent != nullptr ? parent->GetGameObject().GetComponent<eng::RectTransform>() : nullptr;
  if (box == nullptr) return;
  const eng::Vector3 scale = image.GetTransform().LocalScale();
  const eng::Vector2 size = image.Rect().Size();
  const float width = size.x * std::abs(scale.x);
  const float height = size.y * std::abs(scale.y);
  // An image without extent has no ratio to fit by, and would divide by zero below.
  if (width <= 0.0f || height <= 0.0f) return;
  // The tighter direction decides, and 1 caps it. A 300 by 400 picture in a 150 by 100 box gives
  // min(1, 0.5, 0.25) = 0.25.
  const float fit = std::min({1.0f, box->Size().x / width, box->Size().y / height});
  parent->SetLocalScale({fit, fit, 1.0f});
  // Centred in the box as it stood before the shrink, whatever placement the picture came
  // with: the parent shrinks towards its pivot, which need not be its centre.
  const eng::Vector2 centre = box->GetRect().center();
  // The parent's new scale multiplies this position, so it is divided by fit beforehand: a centre
  // at 50 with a fit of 0.25 is stored as 200 and lands on 50 again.
  image.GetTransform().SetLocalPosition({centre.x / fit, centre.y / fit, 0.0f});
}

eng::Image& UIPopupLook::ResourceIcon(eng::Transform& parent, const std::string& name, GameResourceCategory category,
                                      eng::Vector2 size) {
  eng::Image& icon = eng::UIBuilder::CreateImage(name, parent, {}, size);
  icon.SetRaycastTarget(false);
  icon.SetPreserveAspect(true);
  SetResourceIcon(icon, category);
  return icon;
}

void UIPopupLook::SetResourceIcon(eng::Image& icon, GameResourceCategory category) {
  if (const GameResourceIconTable* icons = GameResourceIconTable::Instance()) {
    if (auto sprite = icons->Find(category).small.Load<eng::Sprite>()) {
      icon.SetSprite(std::move(sprite));
      // Clears the tint that an earlier swatch may have left, which would colour the art.
      icon.SetColor(eng::Color::white);
      return;
    }
  }
  // The icon may have shown another category's art before, so the sprite is removed for the flat
  // colour to stand alone.
  icon.SetSprite(nullptr);
  icon.SetColor(category == GameResourceCategory::Gold      ? Palette::Gold
                : category == GameResourceCategory::Coin    ? Palette::Coin
                : category == GameResourceCategory::Crystal ? Palette::Crystal
                                                            : Palette::Text);
}

eng::Button& UIPopupLook::TextButton(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                     eng::Vector2 size, const std::string& label, eng::Color color,
                                     std::function<void()> onClick) {
  eng::Image& image = Panel(parent, name, position, size, color);
  eng::Button& button = image.GetGameObject().AddComponent<eng::Button>();
  button.SetTargetGraphic(&image);
  eng::Text& text = Label(image.GetTransform(), "Label", {}, size, 40.0f);
  // The label fills the button, so its text stays centred if the button is resized later.
  text.Rect().Stretch();
  text.SetText(label);
  text.SetOutlineWidth(2.0f);
  button.onClick.AddListener(std::move(onClick));
  UITapFeedback::Place(image.GetGameObject());
  return button;
}
