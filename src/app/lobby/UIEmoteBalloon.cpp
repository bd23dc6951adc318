/*
 * Places an emote balloon over its sender first and fills in the picture whenever the loader
 * delivers it.
 */
#include "app/lobby/UIEmoteBalloon.h"

#include <memory>

#include "app/lobby/Avatar.h"
#include "app/resources/ResourceLoader.h"
#include "platform/engine/Transform.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/Image.h"

void UIEmoteBalloon::Initialize(Avatar& owner, int type) {
  SetOwner(owner);
  GetTransform().SetLocalScale(eng::Vector3::one);
  Follow();
  if (!ResourceLoader::Instance()) return;
  // The load may finish frames later, so the callback holds a handle and checks the image again.
  eng::Handle<eng::Image> target = image;
  ResourceLoader::LoadEmote(type, [target](std::shared_ptr<eng::Sprite> sprite) {
    eng::Image* shown = target.Get();
    if (shown == nullptr || !sprite) return;
    shown->SetSprite(std::move(sprite));
    shown->SetColor(eng::Color::white);
  });
}
