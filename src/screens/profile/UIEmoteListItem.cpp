/*
 * Shows an emote as a tappable picture cell. Bind drops the earlier picture and asks the loader
 * for the new one, which arrives through a callback; until then, or with no loader at all, the
 * cell stays blank.
 */
#include "screens/profile/UIEmoteListItem.h"

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIBuilder.h"

void UIEmoteListItem::Bind(const Core::Emote& emote) {
  _source = emote;
  // The old request goes first, so that a late answer for the previous emote cannot overwrite the
  // new picture.
  if (_imageRequest) _imageRequest->Cancel();
  _imageRequest = nullptr;
  if (eng::Image* image = emoteImage.Get()) image->SetSprite(nullptr);
  if (ResourceLoader::Instance() == nullptr) return;
  // The callback holds a handle to the image, not the item, and does nothing if the image is gone.
  const eng::Handle<eng::Image> target = emoteImage;
  _imageRequest = ResourceLoader::LoadEmote(emote.type, [target](std::shared_ptr<eng::Sprite> sprite) {
    if (eng::Image* image = target.Get()) image->SetSprite(std::move(sprite));
  });
}

namespace {

constexpr eng::Vector2 CellSize{180.0f, 180.0f};

void Build(eng::GameObject& root) {
  root.AddComponent<eng::RectTransform>().SetSizeDelta(CellSize);
  root.AddComponent<eng::CanvasGroup>();
  // The cell's panel takes the taps for the item.
  UIPopupLook::Panel(root.GetTransform(), "Panel", {}, CellSize, Palette::Row).Rect().Stretch();
  auto& item = root.AddComponent<UIEmoteListItem>();
  eng::Image& picture =
      eng::UIBuilder::CreateImage("Emote", root.GetTransform(), {}, {150.0f, 150.0f}, eng::Color::white);
  // Taps must pass through the picture to the panel behind it.
  picture.SetRaycastTarget(false);
  item.emoteImage = picture;
}

}  // namespace

std::shared_ptr<const eng::Template> UIEmoteListItem::Template() {
  static const auto made = std::make_shared<const eng::Template>(std::string(TemplateName), &Build);
  return made;
}
