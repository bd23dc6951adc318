/*
 * Checks the presentation tables that ship with the game against the things that look them up: the
 * cards, tiers, products and events of the balance document, and the values of several
 * enumerations. The fixture starts an engine harness, parses the balance document and then runs
 * the normal start-up, so the tables are reached as the client reaches them, through Require or as
 * named resources. The tests mostly ask whether a lookup yields something usable and not which
 * asset it is. New balance entries can therefore fail here until the tables follow.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/EnumNames.h"
#include "foundation/Initialization.h"
#include "foundation/balance/BalanceDataJson.h"
#include "foundation/presentation/CardColorPalette.h"
#include "foundation/presentation/ChatColorPalette.h"
#include "foundation/presentation/EventMissionColorPalette.h"
#include "foundation/presentation/FxTable.h"
#include "foundation/presentation/GameResourceIconTable.h"
#include "foundation/presentation/HeroAttrIconTable.h"
#include "foundation/presentation/HpBarColorPalette.h"
#include "foundation/presentation/PresentationTables.h"
#include "foundation/presentation/RankIconTable.h"
#include "foundation/presentation/RewardColorPalette.h"
#include "foundation/presentation/ShopProductImageTable.h"
#include "foundation/presentation/SoundTable.h"
#include "foundation/presentation/TierIconTable.h"
#include "foundation/presentation/ViewSettings.h"
#include "foundation/utils/ContainerExtensions.h"
#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"
#include "platform/engine/Resources.h"
#include "platform/engine/testing/EngineHarness.h"

namespace {

// A file that cannot be read yields an empty object, so the failure shows up later, where a lookup
// such as recipes.at(kind) throws.
std::string BuiltIn(const char* relative) {
  return eng::FileIO::ReadText(eng::AppPaths::BuiltInDataRoot() / relative).value_or("{}");
}

// The tables of data/presentation as the start-up registers them, with the balance document they
// must cover.
class BuiltInTables : public ::testing::Test {
 protected:
  void SetUp() override { Initialization::Initialize(); }

  // Members are built before SetUp runs and destroyed after TearDown, so the engine exists for as
  // long as the registered tables are in use.
  eng::EngineHarness harness;
  BalanceData balance = BalanceDataJson::Parse(BuiltIn("balance/balanceData.json"));
};

TEST_F(BuiltInTables, SoundsCoverEveryKeyViewAndCharacterWithClipsThatExist) {
  const SoundTable& sounds = SoundTable::Require();
  // Names of the clips that the sound recipes define. The references in the sound table are
  // compared with these at the end of the test.
  std::set<std::string> clips;
  const nlohmann::json recipes = nlohmann::json::parse(BuiltIn("fx/sounds.json"));
  for (const char* kind : {"sounds", "music"}) {
    for (const auto& recipe : recipes.at(kind)) clips.insert(recipe.at("name").get<std::string>());
  }

  for (const char* key : {"basic-click", "big-menu-click", "popup-reward", "card-level-up", "loot-box-open", "popup-coin",
                          "new-hero", "popup-win", "popup-lose", "UIPopupManager", "meteor", "thunder", "tornado",
                          "recovery"}) {
    EXPECT_FALSE(sounds.FindSound(key).IsNone()) << key;
  }
  for (ViewType view : {ViewType::Main, ViewType::Card, ViewType::LootBox, ViewType::Shop, ViewType::Rank}) {
    // Outside battle the view alone picks the music, so the battle type is None; in battle the
    // type decides, as the next loop checks.
    EXPECT_FALSE(sounds.GetMusic(view, BattleType::None).IsNone()) << static_cast<int>(view);
  }
  for (BattleType type : {BattleType::Dual, BattleType::Coop, BattleType::Practice, BattleType::Test}) {
    EXPECT_FALSE(sounds.GetMusic(ViewType::Battle, type).IsNone()) << EnumNames::Name(type);
  }
  for (const CardData& card : balance.cards) {
    if (card.category != CardCategory::Hero) continue;
    const CharacterSoundData character = sounds.FindSound(SkeletonRef(card.key));
    // The default character sound lends its attack clip but not its spawn clip, so this check
    // demands a spawn clip in the hero's own record, while the next one may be met by the default.
    EXPECT_FALSE(character.spawn.IsNone()) << card.key;
    EXPECT_FALSE(character.attack.IsNone()) << card.key;
  }

  // These clips are mandatory: they enter the list unfiltered, so an empty one fails in the last
  // loop. The same holds for common sounds and music.
  std::vector<ClipRef> used = {sounds.Die(),        sounds.Miss(),        sounds.Alert(),       sounds.CardUse(),
                               sounds.TimeAlarm(),  sounds.LobbyTouch(),  sounds.SelfDestroy(), sounds.BlownAway(),
                               sounds.TimeBombExploded(), sounds.WaveStart(), sounds.LoginMusic()};
  for (const auto& s : sounds.CommonSounds()) used.push_back(s.clip);
  for (const auto& m : sounds.Musics()) used.push_back(m.clip);
  for (const auto& m : sounds.BattleMusics()) used.push_back(m.clip);
  for (const auto& c : sounds.CharacterSounds()) {
    for (const ClipRef& clip : {c.damage, c.spawn, c.die, c.attack, c.skill1, c.skill2}) {
      // A character may leave out clips, so empty ones are skipped here and only the named ones
      // have to exist.
      if (!clip.IsNone()) used.push_back(clip);
    }
  }
  for (const ClipRef& clip : used) {
    EXPECT_FALSE(clip.IsNone());
    EXPECT_TRUE(clips.count(clip.Name())) << "no synthesized sound " << clip.Name();
  }
}

// The battle reads projectile speeds and heights from here: a ranged unit without a body does not
// attack, and a speed below 0.005 units per second is no speed in simulation units.
TEST_F(BuiltInTables, EveryFightingCharacterHasTheProjectilesItShoots) {
  const FxTable& fx = FxTable::Require();
  // The index selects the body within one record. A record without a body for that index answers
  // with its first, so a single body can serve several shots.
  auto usable = [](const CharacterFxData::ProjectileData& p, int index) {
    return !p.GetBody(index).IsNone() && p.speed >= 0.005f && p.height >= 0.0f;
  };
  for (const CardData& card : balance.cards) {
    if (card.category != CardCategory::Hero) continue;
    const CharacterFxData* character = fx.Find(SkeletonRef(card.key));
    // Stops the test here, because the lines below dereference the pointer.
    ASSERT_NE(character, nullptr) << card.key;
    // A melee hero needs no projectile for its normal attack, yet its skills may shoot and are
    // checked below regardless of style.
    if (card.hero.attackStyle != AttackStyleType::Melee) {
      EXPECT_TRUE(usable(character->projectile, 0)) << card.key;
    }
    for (const SkillData& skill : card.hero.skills) {
      for (std::size_t i = 0; i < skill.projectiles.size(); ++i) {
        // GetProjectile falls back to other records that have a body, so a skill without a record
        // of its own passes if the fallback is usable.
        EXPECT_TRUE(usable(character->GetProjectile(skill.id), static_cast<int>(i)))
            << card.key << " skill " << skill.id << " projectile " << i;
      }
    }
  }
  // The nexus shoots too but is looked up by a fixed name, apart from the hero cards above.
  const CharacterFxData* nexus = fx.Find(SkeletonRef("Nexus"));
  ASSERT_NE(nexus, nullptr);
  EXPECT_TRUE(usable(nexus->projectile, 0));
}

TEST_F(BuiltInTables, EffectsIconsAndSettingsCoverWhatTheClientShows) {
  const FxTable& fx = FxTable::Require();
  for (const auto& [type, name] : EnumNames::Values<StatusEffectType>()) {
    if (type != StatusEffectType::None) {
      EXPECT_FALSE(fx.Find(type).templ.IsNone()) << name;
    }
  }
  for (const auto& [action, name] : EnumNames::Values<SpellAction>()) {
    if (action == SpellAction::None) continue;
    const SpellFxData spell = fx.Find(action);
    EXPECT_FALSE(spell.main.IsNone()) << name;
    // The mark is chosen by side, and both sides can cast, so both lookups have to give one.
    EXPECT_FALSE(spell.GetWarningMark(SideType::Left).IsNone()) << name;
    EXPECT_FALSE(spell.GetWarningMark(SideType::Right).IsNone()) << name;
  }
  // Card tiers count from 1, spell stacks from 0.
  for (int tier = 1; tier <= 4; ++tier) EXPECT_FALSE(fx.GetHeroCardFrame(tier).IsNone()) << tier;
  for (int stack = 0; stack < 3; ++stack) EXPECT_FALSE(fx.GetSpellCardFrame(stack).IsNone()) << stack;

  // A tier beyond the end of the icon list gets the last icon, so this holds as long as the list
  // has a usable last entry.
  for (const LeagueTierData& tier : balance.leagueTiers) EXPECT_FALSE(TierIconTable::Require().GetIcon(tier.tier).IsNone());
  for (const ShopProductData& product : balance.shop.products) {
    EXPECT_FALSE(ShopProductImageTable::Require().GetImage(product.icon).IsNone()) << product.icon;
  }
  for (int category = 1; category <= 5; ++category) {
    EXPECT_FALSE(GameResourceIconTable::Require().Find(static_cast<GameResourceCategory>(category)).large.IsNone());
  }
  for (const auto& [role, name] : EnumNames::Values<HeroRoleType>()) {
    // No enumeration value is skipped here, unlike in the loops above. The capture copies role
    // under its own name because lambdas could not capture a structured binding directly before
    // C++20.
    EXPECT_TRUE(ContainerExtensions::Exists(HeroAttrIconTable::Require().roles, [role = role](const auto& r) {
      return r.role == role && !r.icon.IsNone();
    })) << name;
  }
  EXPECT_FALSE(RankIconTable::Require().GetIcon(1).IsNone());

  const auto view = eng::Resources::Load<ViewSettings>(PresentationTables::ResourceName("ViewSettings"));
  ASSERT_NE(view, nullptr);
  for (int type = 1; type <= 6; ++type) {
    // A view without a camera record reads as all zeros, so a w of 1 proves that the record exists
    // and also that it does not rotate the camera.
    EXPECT_FLOAT_EQ(view->GetCameraSetting(static_cast<ViewType>(type)).rotation.w, 1.0f) << type;
  }
  const auto cards = eng::Resources::Load<CardColorPalette>(PresentationTables::ResourceName("CardColorPalette"));
  ASSERT_NE(cards, nullptr);
  // An alpha of 0 would draw nothing, so a value above 0 stands for a colour that can be seen.
  for (int tier = 1; tier <= 4; ++tier) EXPECT_GT(cards->Find(tier).bgTop.a, 0.0f) << tier;
  const auto events = eng::Resources::Load<EventMissionColorPalette>(PresentationTables::ResourceName("EventMissionColorPalette"));
  ASSERT_NE(events, nullptr);
  // The event's bg value, and not its id, selects the palette entry.
  for (const EventMissionData& event : balance.mission.eventMissions) EXPECT_GT(events->Find(event.bg).bg1.a, 0.0f);
  EXPECT_NE(eng::Resources::Load<ChatColorPalette>(PresentationTables::ResourceName("ChatColorPalette")), nullptr);
  EXPECT_NE(eng::Resources::Load<RewardColorPalette>(PresentationTables::ResourceName("RewardColorPalette")), nullptr);
  const auto hp = eng::Resources::Load<HpBarColorPalette>(PresentationTables::ResourceName("HpBarColorPalette"));
  ASSERT_NE(hp, nullptr);
  // Both sides' health bars are on screen together, so equal foreground colours would make them
  // indistinguishable.
  EXPECT_NE(hp->MyColor().hpFg, hp->OpponentColor().hpFg);
}

}  // namespace
