/*
 * Connects each presentation table type to its JSON file by registering a loader with the engine.
 * Lookup tables go to DataAssets, where they are found by type; settings and palettes go to
 * Resources, where they are found by name. Registration reads no table file: each loader keeps its
 * path and parses the file when the engine calls it.
 */
#include "foundation/presentation/PresentationTables.h"

#include "foundation/presentation/CardColorPalette.h"
#include "foundation/presentation/CardImageTransformTable.h"
#include "foundation/presentation/ChatColorPalette.h"
#include "foundation/presentation/EventMissionColorPalette.h"
#include "foundation/presentation/FxTable.h"
#include "foundation/presentation/GameResourceIconTable.h"
#include "foundation/presentation/HeroAttrIconTable.h"
#include "foundation/presentation/HpBarColorPalette.h"
#include "foundation/presentation/PresentationJson.h"
#include "foundation/presentation/RankIconTable.h"
#include "foundation/presentation/RewardColorPalette.h"
#include "foundation/presentation/ShopProductImageTable.h"
#include "foundation/presentation/SoundTable.h"
#include "foundation/presentation/TierIconTable.h"
#include "foundation/presentation/ViewSettings.h"
#include "platform/engine/DataAssets.h"
#include "platform/engine/Resources.h"

namespace {

template <class T>
void RegisterAsset(std::string_view name) {
  // The path is worked out now and captured, so the built-in data root must be settled before
  // Register runs.
  eng::DataAssets::Register<T>([file = PresentationJson::TableFile(name)] { return PresentationJson::ReadFile<T>(file); });
}

// One name serves twice: "ViewSettings" gives the resource "DataAsset/ViewSettings" and the file
// presentation/ViewSettings.json.
template <class T>
void RegisterResource(std::string_view name) {
  eng::Resources::Register<T>(PresentationTables::ResourceName(name), eng::Resources::Factory<T>([file = PresentationJson::TableFile(name)] {
                                return PresentationJson::ReadFile<T>(file);
                              }));
}

}  // namespace

void PresentationTables::Register() {
  // Register each of these types once: SingletonDataAsset yields null when it loads several assets
  // of its type.
  RegisterAsset<SoundTable>("SoundTable");
  RegisterAsset<FxTable>("FxTable");
  RegisterAsset<ShopProductImageTable>("ShopProductImageTable");
  RegisterAsset<TierIconTable>("TierIconTable");
  RegisterAsset<RankIconTable>("RankIconTable");
  RegisterAsset<HeroAttrIconTable>("HeroAttrIconTable");
  RegisterAsset<CardImageTransformTable>("CardImageTransformTable");
  RegisterAsset<GameResourceIconTable>("GameResourceIconTable");

  // Callers load these by name, so renaming one means changing its file and every Load call
  // together.
  RegisterResource<ViewSettings>("ViewSettings");
  RegisterResource<CardColorPalette>("CardColorPalette");
  RegisterResource<ChatColorPalette>("ChatColorPalette");
  RegisterResource<RewardColorPalette>("RewardColorPalette");
  RegisterResource<HpBarColorPalette>("HpBarColorPalette");
  RegisterResource<EventMissionColorPalette>("EventMissionColorPalette");
}
