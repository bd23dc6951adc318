/*
 * Holds the process-wide settings and registers the builder of the default shadow. The builder
 * draws its sprite when the template is first built and reuses it for later shadows.
 */
#include "battle/presentation/PresentationSettings.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/placeholder/CharacterArt.h"

PresentationSettings& PresentationSettings::Instance() {
  static PresentationSettings settings;
  return settings;
}

std::shared_ptr<eng::VolumeProfile> PresentationSettings::VolumeProfile() {
  // Null without a current Graphics, so callers must check the result.
  eng::Graphics* graphics = eng::Graphics::Current();
  return graphics ? graphics->GetVolumeProfile() : nullptr;
}

void PresentationSettings::RegisterTemplates() {
  // Drawn on first use and shared by every shadow of this engine.
  auto sprite = std::make_shared<std::shared_ptr<eng::Sprite>>();
  // Captured by value, the outer pointer gives copies of the builder the same slot, and the sprite
  // inside can be filled although the capture itself is const.
  eng::Template::Register(DefaultShadow, [sprite](eng::GameObject& root) {
    if (!*sprite) {
      eng::CharacterPartArt art = eng::CharacterArt::Draw(
          eng::CharacterLook::For("shadow", eng::CharacterRole::Warrior, false), eng::CharacterPart::Shadow);
      // Dividing by 0.12 raises the pixels per unit about 8.33 times, which shows the sprite at
      // 12% of its plain size.
      eng::Sprite::Options options;
      options.pivot = art.pivot;
      // The size it has under a rig, which draws at 0.12 of its own units.
      options.pixelsPerUnit = eng::CharacterArt::kPixelsPerUnit / 0.12f;
      *sprite = eng::Sprite::Create("Character/Shadow", eng::Texture::Create(std::move(art.pixels)), options);
    }
    auto& renderer = root.AddComponent<eng::SpriteRenderer>();
    renderer.SetSprite(*sprite);
    renderer.SetSortingLayerName("Character");
    renderer.SetSortingOrder(-1);
  });
}
