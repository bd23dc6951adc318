/*
 * Pins the lookup rules of the presentation tables with small JSON documents written into the
 * tests: which record wins, what a missing one falls back to, and which requests throw. Most tests
 * parse a table straight from a string and never touch the registered ones. Two of them set a
 * shared session or an environment variable and reset it before they end. The last two tests cover
 * bad input: reading a malformed document throws with the path of the fault, whereas registering a
 * table from such a file leaves it absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/SessionInfo.h"
#include "foundation/presentation/CardImageTransformTable.h"
#include "foundation/presentation/ChatColorPalette.h"
#include "foundation/presentation/FxTable.h"
#include "foundation/presentation/HeroAttrIconTable.h"
#include "foundation/presentation/PresentationJson.h"
#include "foundation/presentation/PresentationTables.h"
#include "foundation/presentation/SoundTable.h"
#include "foundation/presentation/TierIconTable.h"
#include "foundation/presentation/ViewSettings.h"
#include "platform/core/AppPaths.h"
#include "foundation/support/LoadedBalance.h"

namespace {

// Parses a table from a literal, so a test needs neither files nor registration. Malformed input
// throws JsonReadError.
template <class T>
std::shared_ptr<T> Table(const char* json) {
  return PresentationJson::Read<T>(json);
}

TEST(PresentationTables, TierIconsClampToTheLastAndRejectWhatHasNone) {
  const auto table = Table<TierIconTable>(R"({"icons": ["t0", "t1", "t2", "t3", "t4"]})");
  // Five icons have the indices 0 to 4, so tier 9 gets t4. A negative tier is an error, and so is
  // any tier on an empty list, which has no last icon to fall back to.
  EXPECT_EQ(table->GetIcon(9).Name(), "t4");
  EXPECT_EQ(table->GetIcon(0).Name(), "t0");
  EXPECT_THROW(table->GetIcon(-1), std::out_of_range);
  EXPECT_THROW(Table<TierIconTable>("{}")->GetIcon(0), std::out_of_range);
}

TEST(PresentationTables, ProjectilesFallBackToTheRecordsThatHaveABody) {
  // The records differ in what they lack: Archer's third skill has an explosion but no body, and
  // Lancer has no default projectile at all.
  const auto fx = Table<FxTable>(R"({"characters": [
    {"target": "Archer", "projectile": {"body": "arrow", "explosion": "hit", "speed": 14},
     "skillProjectile": {"body": "bolt", "body2": null, "explosion2": "spark"},
     "skill3Projectile": {"explosion": "only an explosion"}},
    {"target": "Lancer", "skillProjectile": {"body": "spear"}}]})");
  const CharacterFxData* archer = fx->Find(SkeletonRef("Archer"));
  const CharacterFxData* lancer = fx->Find(SkeletonRef("Lancer"));
  ASSERT_NE(archer, nullptr);
  ASSERT_NE(lancer, nullptr);
  EXPECT_EQ(fx->Find(SkeletonRef("Nobody")), nullptr);
  // An empty reference matches no character, just like an unknown name.
  EXPECT_EQ(fx->Find(SkeletonRef()), nullptr);

  struct Case {
    const CharacterFxData* character;
    int skill;
    const char* body;
  };
  // Skill 0 is the default attack. Skill 3 has a record without a body, and skill 4 has none, so
  // both use the shared skill record, "bolt". Numbers outside the skills, such as 7 and -2, go to
  // the default attack. Lancer's skill 2 finds "spear" in the same way.
  const Case cases[] = {
      {archer, 0, "arrow"}, {archer, 1, "bolt"}, {archer, 3, "bolt"}, {archer, 4, "bolt"}, {archer, 7, "arrow"},
      {archer, -2, "arrow"}, {lancer, 0, ""},  // no body anywhere: the default attack's record all the same
      {lancer, 2, "spear"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.character->GetProjectile(c.skill).body.Name(), c.body) << c.character->target.Name() << " " << c.skill;
  }

  const CharacterFxData::ProjectileData& bolt = archer->GetProjectile(1);
  // An index without a body of its own, be it null or out of range, gives the first body.
  EXPECT_EQ(bolt.GetBody(5).Name(), "bolt");
  EXPECT_EQ(bolt.GetBody(1).Name(), "bolt") << "no body2: the first body";
  EXPECT_EQ(bolt.GetExplosion(1).Name(), "spark");
  // The fallback does not run the other way: a missing first explosion stays empty although the
  // second one is set.
  EXPECT_EQ(bolt.GetExplosion(0).Name(), "");
  EXPECT_FLOAT_EQ(archer->GetProjectile(0).speed, 14.0f);
}

TEST(PresentationTables, SpellsStatusEffectsAndCardFrames) {
  // Enumerations are written as numbers: actions 1 to 3 are Meteor, Thunder and Tornado, and
  // status type 1 is Stun.
  const auto fx = Table<FxTable>(R"({
    "spells": [{"action": 1, "main": "meteor", "warningMarks": ["left", "right"]},
               {"action": 2, "main": "thunder", "warningMarks": ["only"]},
               {"action": 3, "main": "tornado"}],
    "statusEffects": [{"type": 1, "template": "stars", "offset": [0, 1.5, 0]}],
    "heroCardFrames": [{"tier": 4, "template": "gold frame"}],
    "spellCardFrames": [{"stack": 2, "template": "triple"}]})");
  EXPECT_EQ(fx->Find(SpellAction::Meteor).GetWarningMark(SideType::Right).Name(), "right");
  // A single warning mark serves both sides; with two, the first is for the left and the second
  // for the right.
  EXPECT_EQ(fx->Find(SpellAction::Thunder).GetWarningMark(SideType::Right).Name(), "only");
  EXPECT_TRUE(fx->Find(SpellAction::Tornado).GetWarningMark(SideType::Left).IsNone());
  // An action without a record gives an empty one by value, so callers test IsNone and not a null
  // pointer.
  const SpellFxData none = fx->Find(SpellAction::Recovery);
  EXPECT_TRUE(none.main.IsNone());
  EXPECT_TRUE(none.GetWarningMark(SideType::Left).IsNone());
  // An invalid side throws even when there are no marks to choose from.
  EXPECT_THROW(none.GetWarningMark(static_cast<SideType>(-1)), std::out_of_range);

  EXPECT_EQ(fx->Find(StatusEffectType::Stun).templ.Name(), "stars");
  EXPECT_FLOAT_EQ(fx->Find(StatusEffectType::Stun).offset.y, 1.5f);
  EXPECT_TRUE(fx->Find(StatusEffectType::Sleep).templ.IsNone());
  EXPECT_EQ(fx->GetHeroCardFrame(4).Name(), "gold frame");
  EXPECT_TRUE(fx->GetHeroCardFrame(1).IsNone());
  EXPECT_EQ(fx->GetSpellCardFrame(2).Name(), "triple");
  EXPECT_TRUE(fx->GetSpellCardFrame(0).IsNone());
}

TEST(PresentationTables, SoundsByKeySkeletonAndView) {
  const auto sounds = Table<SoundTable>(R"({
    "commonSounds": [{"key": "basic-click", "clip": "click"}, {"key": "basic-click", "clip": "second"}],
    "defaultCharacterSound": {"attack": "hit", "damage": "ouch", "skill1": "s1", "skill2": "s2", "spawn": "x", "die": "y"},
    "characterSounds": [{"target": "Archer", "attack": "twang", "die": "fall"}],
    "musics": [{"type": 1, "clip": "lobby"}],
    "battleMusics": [{"type": 1, "clip": "duel"}, {"type": 2, "clip": "siege"}],
    "alert": "beep", "nexusDamageSoundPlayDelay": 0.75})");
  // When a key occurs twice the first entry wins, and the comparison is case-sensitive.
  EXPECT_EQ(sounds->FindSound("basic-click").Name(), "click");
  EXPECT_TRUE(sounds->FindSound("Basic-Click").IsNone());

  const CharacterSoundData archer = sounds->FindSound(SkeletonRef("Archer"));
  EXPECT_EQ(archer.attack.Name(), "twang");
  EXPECT_EQ(archer.damage.Name(), "ouch");
  EXPECT_EQ(archer.die.Name(), "fall");
  // Clips that a character leaves out come from the default record, as "ouch" does for damage, but
  // spawn and die do not: the default's "x" is not used here, nor for the unknown Stranger below.
  EXPECT_TRUE(archer.spawn.IsNone());
  const CharacterSoundData stranger = sounds->FindSound(SkeletonRef("Stranger"));
  EXPECT_EQ(stranger.attack.Name(), "hit");
  EXPECT_EQ(stranger.skill2.Name(), "s2");
  EXPECT_TRUE(stranger.spawn.IsNone());
  EXPECT_TRUE(stranger.die.IsNone());

  // Outside battle the battle type is ignored. In battle it selects from a separate list, where
  // type 2 is Coop, and a type that is not listed plays nothing.
  EXPECT_EQ(sounds->GetMusic(ViewType::Main, BattleType::Coop).Name(), "lobby");
  EXPECT_EQ(sounds->GetMusic(ViewType::Battle, BattleType::Coop).Name(), "siege");
  EXPECT_TRUE(sounds->GetMusic(ViewType::Battle, BattleType::Practice).IsNone());
  EXPECT_TRUE(sounds->GetMusic(ViewType::Shop, BattleType::None).IsNone());
  EXPECT_EQ(sounds->Alert().Name(), "beep");
  EXPECT_FLOAT_EQ(sounds->NexusDamageSoundPlayDelay(), 0.75f);
}

TEST(PresentationTables, CardImagesChatColoursAndCameras) {
  const auto images = Table<CardImageTransformTable>(R"({
    "defaultOffset": [1, 2, 3], "defaultScale": [1, 1, 1],
    "datas": [{"asset": "Sprite/Card/Bear", "largeOffset": [0, -1, 0], "smallOffset": [0, -2, 0],
               "waveBossOffset": [0, -3, 0], "scale": [0.5, 0.5, 1]}]})");
  const ImageRef bear("Sprite/Card/Bear");
  EXPECT_FLOAT_EQ(images->GetOffset(bear, CardTransformType::Small).y, -2.0f);
  EXPECT_FLOAT_EQ(images->GetOffset(bear, CardTransformType::WaveBoss).y, -3.0f);
  // The Default type gives the table's default offset even for an image that has its own record;
  // its z of 3 occurs only there.
  EXPECT_FLOAT_EQ(images->GetOffset(bear, CardTransformType::Default).z, 3.0f);
  EXPECT_FLOAT_EQ(images->GetOffset(ImageRef("other"), CardTransformType::Large).x, 1.0f);
  EXPECT_FLOAT_EQ(images->GetScale(bear).x, 0.5f);
  EXPECT_FLOAT_EQ(images->GetScale(ImageRef()).x, 1.0f);

  class Me final : public SessionInfo {
   public:
    const std::string& UserId() const override { return _me; }
    std::int64_t GetCurrentServerTick() const override { return 0; }

   private:
    std::string _me = "me";
  } me;
  // GetBgColor compares the given id with the current session's user, so a session has to be set
  // before the colours are read. It lives on this stack frame and is unset before the function
  // returns.
  SessionInfo::SetCurrent(&me);
  const auto chat = Table<ChatColorPalette>(R"({
    "defaultRankColor": "#102030", "myBgColor": "#FF000080", "defaultBgColor": [0, 0, 1, 1],
    "datas": [{"start": 1, "end": 10, "color": "#010101"}, {"start": 11, "end": 100, "color": "#020202"}]})");
  // Ranks belong to a range with both ends included: 10 falls in the first and 11 in the second.
  // Rank 0 is in neither and gets the default colour, where #102030 is 16, 32 and 48 out of 255.
  EXPECT_EQ(chat->GetColor(11), (Rgba{2 / 255.0f, 2 / 255.0f, 2 / 255.0f, 1.0f}));
  EXPECT_EQ(chat->GetColor(10), (Rgba{1 / 255.0f, 1 / 255.0f, 1 / 255.0f, 1.0f}));
  EXPECT_EQ(chat->GetColor(0), (Rgba{16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1.0f}));
  // Eight digits carry alpha in the last pair, here 0x80 or 128 of 255; six digits mean opaque. A
  // list of four numbers is taken as fractions directly.
  EXPECT_EQ(chat->GetBgColor("me"), (Rgba{1.0f, 0.0f, 0.0f, 128 / 255.0f}));
  EXPECT_EQ(chat->GetBgColor("you"), (Rgba{0.0f, 0.0f, 1.0f, 1.0f}));
  SessionInfo::SetCurrent(nullptr);

  const auto view = Table<ViewSettings>(R"({"cameras": [{"type": 6, "position": [0, -30, -10], "rotation": [0, 0, 0, 1]}]})");
  // The document does not set the duration, so this is the built-in default.
  EXPECT_FLOAT_EQ(view->TransitionDuration(), 0.5f);
  EXPECT_FLOAT_EQ(view->GetCameraSetting(ViewType::Battle).position.y, -30.0f);
  const ViewSettings::CameraSetting none = view->GetCameraSetting(ViewType::Shop);
  EXPECT_FLOAT_EQ(none.position.z, 0.0f);
  // A missing camera does not become an identity rotation, which would have a w of 1.
  EXPECT_FLOAT_EQ(none.rotation.w, 0.0f) << "an all-zero rotation";
}

TEST(PresentationTables, HeroIconsFollowTheBalanceData) {
  LoadedBalance balance;
  // Role 1 is listed twice, and the first entry has to win: the test expects "assassin" and never
  // "second".
  const auto icons = Table<HeroAttrIconTable>(R"({
    "roles": [{"role": 2, "icon": "speeder"}, {"role": 1, "icon": "assassin"}, {"role": 1, "icon": "second"}],
    "airIcon": "air", "groundIcon": "ground", "backIcon": "back"})");
  auto names = [&](int type) {
    std::vector<std::string> out;
    const auto found = icons->GetIcons(type, *balance.manager);
    // value() throws for a card type that is unknown to the balance data, so this helper is for
    // known cards only.
    for (const ImageRef& icon : found.value()) out.push_back(icon.Name());
    return out;
  };
  // Bat Swarm: a flying speeder; Assassin: spawns at the back; Swordsman: a warrior without an icon.
  EXPECT_EQ(names(1004), (std::vector<std::string>{"speeder", "air"}));
  // The order matters: the role icon comes first and the icon for the special trait after it.
  EXPECT_EQ(names(2005), (std::vector<std::string>{"assassin", "back"}));
  EXPECT_TRUE(names(1001).empty());
  EXPECT_TRUE(names(5001).empty()) << "a spell card";
  // An unknown card gives no value at all, which callers can tell apart from a known card with an
  // empty list.
  EXPECT_FALSE(icons->GetIcons(424242, *balance.manager).has_value());
}

TEST(PresentationTables, MalformedTablesFailWithThePathOfTheFault) {
  struct Case {
    const char* json;
    const char* path;
  };
  // A path joins field names with dots and puts list positions in brackets, counted from 0. An
  // offset needs three numbers, so two are a fault of the whole list. A type of 1.5 is refused and
  // not cut down to 1.
  const Case cases[] = {
      {R"({"characters": [{"target": 5}]})", "characters[0].target"},
      {R"({"characters": [{"projectile": {"speed": "fast"}}]})", "characters[0].projectile.speed"},
      {R"({"hit": {"offset": [0, 1]}})", "hit.offset"},
      {R"({"spells": {"action": 1}})", "spells"},
      {R"({"statusEffects": [{"type": 1.5}]})", "statusEffects[0].type"},
  };
  for (const Case& c : cases) {
    try {
      Table<FxTable>(c.json);
      // Reached only if reading did not throw; without it, an accepted document would pass
      // unnoticed.
      ADD_FAILURE() << c.json;
    } catch (const JsonReadError& error) {
      EXPECT_EQ(error.Path(), c.path) << c.json;
    }
  }
  // Four ways to get a colour wrong: five digits, digits that are not hexadecimal, a bare number,
  // and a list of three where alpha is needed too.
  for (const char* colour : {R"({"myBgColor": "#12345"})", R"({"myBgColor": "#GG0000"})", R"({"myBgColor": 7})",
                             R"({"myBgColor": [1, 1, 1]})"}) {
    EXPECT_THROW(Table<ChatColorPalette>(colour), JsonReadError) << colour;
  }
  EXPECT_THROW(Table<SoundTable>("[]"), JsonReadError);
  // Text that is not JSON at all is reported with the same exception type, so callers need to
  // catch only one.
  EXPECT_THROW(Table<SoundTable>("not json"), JsonReadError);
}

TEST(PresentationTables, ATableWhoseFileIsBrokenReadsAsNone) {
  const auto dir = std::filesystem::temp_directory_path() / ("cardlane-pres-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "presentation");
  {
    // The numeric key makes the table malformed though the JSON itself is valid.
    std::ofstream(dir / "presentation" / "SoundTable.json") << R"({"commonSounds": [{"key": 1}]})";
  }
  // The data root has to point at the temporary directory before the harness starts and the tables
  // register. The last argument overwrites a value that is already set.
  setenv("CARDLANE_DATA_ROOT", dir.c_str(), 1);
  {
    eng::EngineHarness harness;
    PresentationTables::Register();
    // Registration itself does not throw on the bad file. Instance then reports the absent table
    // as null, while Require turns it into an exception.
    EXPECT_EQ(SoundTable::Instance(), nullptr);
    EXPECT_THROW(SoundTable::Require(), std::logic_error);
    EXPECT_EQ(FxTable::Instance(), nullptr) << "its file is missing";
  }
  // Points later tests in this process back at the source tree's data. The harness has already
  // gone out of scope, so nothing is using the temporary directory when it is deleted.
  setenv("CARDLANE_DATA_ROOT", CARDLANE_SOURCE_DIR "/data", 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
