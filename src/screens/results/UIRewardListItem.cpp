/*
 * Fills one reward item from the resource it was last bound to. Bind stores the resource and calls
 * Refresh, which activates the part for its category, writes the amount and starts a picture load
 * where the category needs one. The pending request is kept between calls so that a rebind can
 * cancel it.
 */
#include "screens/results/UIRewardListItem.h"

#include <string>

#include "foundation/balance/BalanceDataManager.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Sprite.h"

namespace {
eng::Color ToColor(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

void UIRewardListItem::Bind(const Core::GameResource& resource) {
  _source = resource;
  Refresh();
}

void UIRewardListItem::SetBackgroundColor(eng::Color first, eng::Color second) {
  if (eng::Gradient* background = bgImage.Get()) background->SetColors(first, second);
}

void UIRewardListItem::Refresh() {
  // A recycled item must not show the picture of the reward it held before.
  if (_imageRequest) _imageRequest->Cancel();
  // Cleared for every category, so an item that goes from a card to gold keeps no old request.
  _imageRequest = nullptr;
  // Without a loader just the picture is skipped; card colours and amounts are still set.
  const bool canLoad = ResourceLoader::Instance() != nullptr;
  for (const Context& context : contexts) {
    eng::GameObject* root = context.root.Get();
    if (context.type != _source.category) {
      if (root != nullptr) root->SetActive(false);
      continue;
    }
    if (root != nullptr) root->SetActive(true);
    eng::Image* image = context.image.Get();
    eng::Text* amount = context.amountText.Get();
    switch (_source.category) {
      case GameResourceCategory::Emote: {
        if (image == nullptr || !canLoad) break;
        // The load may finish after the image is gone, so the callback holds a handle and checks
        // it. A failed load leaves the current sprite in place.
        const eng::Handle<eng::Image> target(image);
        _imageRequest = ResourceLoader::LoadEmote(_source.emote, [target](std::shared_ptr<eng::Sprite> sprite) {
          if (eng::Image* shown = target.Get(); shown != nullptr && sprite) shown->SetSprite(std::move(sprite));
        });
        break;
      }
      case GameResourceCategory::Card: {
        if (image != nullptr && canLoad) {
          _imageRequest = ResourceLoader::LoadCardImage(_source.cardType, *image, CardTransformType::Small);
        }
        const BalanceDataManager* balance = BalanceDataManager::Instance();
        // Without balance data the tier counts as 0, and without a palette the default colours
        // apply.
        const int tier = balance != nullptr ? balance->GetCard(_source.cardType).tier : 0;
        const CardColorPalette::Data palette =
            cardColorPalette ? cardColorPalette->Find(tier) : CardColorPalette::Data{};
        SetBackgroundColor(ToColor(palette.bgTop), ToColor(palette.bgBottom));
        if (amount != nullptr) amount->SetText(std::to_string(_source.cardExp));
        break;
      }
      default:
        // Here the number is the resource's point value, whereas cards show cardExp.
        if (amount != nullptr) amount->SetText(std::to_string(_source.point));
        break;
    }
  }
}
