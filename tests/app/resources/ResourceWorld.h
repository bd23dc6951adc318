#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/resources/ResourceLoader.h"
#include "app/resources/SkeletonCardImageLoader.h"
#include "foundation/balance/BalanceData.h"
#include "foundation/presentation/CardImageTransformTable.h"
#include "net/support/SessionWorld.h"
#include "platform/anim/RigData.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/engine/DataAssets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIBuilder.h"

// A headless scene with both loaders, an overlay canvas over the 1920x1080 design screen and a
// balance document of three cards: a hero "Knight" (101), a second hero "Archer" (102) and a spell
// "Meteor" (201). Pictures and card art exist only for what a test registers.
class ResourceWorld : public SessionWorld {
 public:
  static constexpr int Knight = 101;
  static constexpr int Archer = 102;
  static constexpr int Meteor = 201;
  static constexpr int Unknown = 999;

  ResourceWorld() {
    balance->cards =
        SharedList<CardData>({Card(Knight, "Knight", CardCategory::Hero), Card(Archer, "Archer", CardCategory::Hero),
                              Card(Meteor, "Meteor", CardCategory::Spell)});
    LoadBalance();
    eng::DataAssets::Register<CardImageTransformTable>([this] { return imageTable; });
    eng::GameObject& loaders = eng::GameObject::Create("Loaders");
    resources = &loaders.AddComponent<ResourceLoader>();
    cardArt = &loaders.AddComponent<SkeletonCardImageLoader>();
    canvas = &eng::UIBuilder::CreateCanvas("Canvas");
  }

  static CardData Card(int type, std::string key, CardCategory category) {
    CardData card;
    card.type = type;
    card.key = std::move(key);
    card.category = category;
    return card;
  }

  static std::shared_ptr<eng::Sprite> MakeSprite(const std::string& name, int width, int height) {
    return eng::Sprite::Create(name, eng::Texture::Create(eng::Bitmap(width, height)), {});
  }

  std::shared_ptr<eng::Sprite> RegisterSprite(const std::string& path, int width = 200, int height = 260) {
    auto sprite = MakeSprite(path, width, height);
    eng::Resources::Register<eng::Sprite>(path, sprite);
    return sprite;
  }

  // A rig with "stay1" and "attack1", shared by every copy of the card's art template.
  static std::shared_ptr<const eng::RigData> MakeRig(const std::string& key) {
    auto rig = std::make_shared<eng::RigData>();
    rig->key = key;
    rig->bones.push_back(eng::BoneData{"root"});
    rig->width = 1.0f;
    rig->height = 1.0f;
    for (const auto& [name, duration] : {std::pair{"stay1", 1.0f}, std::pair{"attack1", 0.5f}}) {
      rig->clips[name] = eng::AnimationClipData{name, duration, {}, {}};
    }
    return rig;
  }

  // Registers the card art template of a card key; returns its rig.
  std::shared_ptr<const eng::RigData> RegisterCardArt(const std::string& key) {
    auto rig = MakeRig(key);
    eng::Template::Register(SkeletonCardImageLoader::TemplateName(key), [rig](eng::GameObject& root) {
      auto& graphic = root.AddComponent<eng::SkeletonGraphic>();
      graphic.Initialize(rig);
      graphic.GetSkeleton()->SetAnimation(0, "stay1", true);
    });
    return rig;
  }

  std::shared_ptr<CardImageTransformTable> imageTable = std::make_shared<CardImageTransformTable>();
  ResourceLoader* resources = nullptr;
  SkeletonCardImageLoader* cardArt = nullptr;
  eng::Canvas* canvas = nullptr;
};
