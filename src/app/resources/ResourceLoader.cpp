/*
 * Turns emote and card types into asset paths and hands them to the shared Load, whose callback
 * fills the target once the sprite is there. A card type is first looked up in the balance data,
 * whose key gives the path; ShowCardImage then does the placing, sizing and fading.
 */
#include "app/resources/ResourceLoader.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/balance/BalanceDataManager.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/Image.h"

namespace {

// The picture in its element: placed and scaled by the table unless Default, at its own pixel
// size, fading in from nothing with the element's colour kept.
void ShowCardImage(eng::Image& image, std::shared_ptr<eng::Sprite> sprite, const std::string& path,
                   CardTransformType transformType) {
  image.GetGameObject().SetActive(true);
  // The size is read first because the next line gives the sprite pointer away.
  const eng::Rect pixels = sprite->TextureRect();
  image.SetSprite(std::move(sprite));
  eng::Transform& transform = image.GetTransform();
  if (transformType != CardTransformType::Default) {
    if (const CardImageTransformTable* table = CardImageTransformTable::Instance()) {
      // The offset depends on both the card and the transform type, the scale on the card alone.
      const ImageRef ref(path);
      transform.SetLocalPosition(table->GetOffset(ref, transformType));
      transform.SetLocalScale(table->GetScale(ref));
    }
  }
  eng::RectTransform& rect = image.Rect();
  rect.SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, pixels.width);
  rect.SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, pixels.height);
  // Only alpha is reset: a tint of (1, 0.5, 0.5, 1) starts at (1, 0.5, 0.5, 0) and keeps its
  // colour while alpha rises.
  image.SetColor(image.GetColor().WithAlpha(0.0f));
  eng::Tweens::Fade(image, 1.0f, 0.5f);
}

}  // namespace

std::string ResourceLoader::EmotePath(int type) {
  // Three digits at least, the sign before them: -7 is "-007", as the asset names are written.
  char digits[16];
  // Widening before llabs keeps the smallest int in range: -2147483648 gives 2147483648, ten
  // digits that fit the buffer.
  std::snprintf(digits, sizeof digits, "%03lld", std::llabs(static_cast<long long>(type)));
  return std::string("Sprite/Emote/Emote_") + (type < 0 ? "-" : "") + digits;
}

ResourceLoader::RequestPtr ResourceLoader::LoadEmote(int type, Callback<eng::Sprite> callback) {
  return Require().Load<eng::Sprite>(EmotePath(type), std::move(callback));
}

ResourceLoader::RequestPtr ResourceLoader::LoadCardImage(int type, eng::Image& target, bool small,
                                                         std::function<void()> callback) {
  return LoadCardImage(type, target, small ? CardTransformType::Small : CardTransformType::Large, std::move(callback));
}

ResourceLoader::RequestPtr ResourceLoader::LoadCardImage(int type, eng::Image& target, CardTransformType transformType,
                                                         std::function<void()> callback) {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const std::optional<CardData> card = balance ? balance->FindCard(type) : std::nullopt;
  // Load also returns null, when the path was cached and the callback has already run, so a null
  // result alone does not mean failure.
  if (!card) return nullptr;
  const std::string path = CardImagePath(card->key);
  eng::Handle<eng::Image> handle(target);
  return Require().Load<eng::Sprite>(
      path, [handle, path, transformType, callback = std::move(callback)](std::shared_ptr<eng::Sprite> sprite) {
        eng::Image* image = handle.Get();
        if (!image || !sprite) return;
        ShowCardImage(*image, std::move(sprite), path, transformType);
        if (callback) callback();
      });
}
