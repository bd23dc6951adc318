/*
 * Raises battle and screen events on the shared event bus and checks which clips the sound player
 * sends to which mixer channel. The fixture initialises the player in its constructor, so it is
 * already listening when a test body starts. From there an event goes through the bus to the
 * player and on to the recording output, whose log Played reads back for one channel. That log
 * grows until ClearEvents, so a test that looks at a later stage on its own clears it first. Units
 * get their clips from their view if they have one, otherwise from the sound table.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/sound/SoundEmitter.h"
#include "app/sound/SoundWorld.h"
#include "battle/simulation/components/SpellComponent.h"
#include "platform/engine/GameObject.h"

namespace {

using Clips = std::vector<std::string>;

SkillUseEventData Skill(ecs::Entity unit, int skill) { return {unit, skill, 0}; }

// The first entity is left default, so a clip heard after this event can only come from the
// target.
HitEventData HitOn(ecs::Entity target) { return {ecs::Entity{}, target, 0}; }

DamagedEventData Hit(bool blocked, bool evaded) {
  DamagedEventData hit;
  hit.isBlock = blocked;
  hit.isEvade = evaded;
  return hit;
}

// An event raised, and the clips it must play on one channel.
struct EventCase {
  const char* name;
  std::function<void(EventBus&)> raise;
  Mixer mixer;
  // In the order they were played; an empty list means the event must stay silent on this channel.
  Clips played;
};

class SoundPlayerEffectsTest : public ::testing::Test, public SoundWorld {
 protected:
  // Runs after the SoundWorld base is complete, so the battle context, the table and the unit
  // lookup are in place before the player initialises.
  SoundPlayerEffectsTest() { Player(); }

  template <std::size_t N>
  void Expect(const EventCase (&cases)[N]) {
    for (const EventCase& c : cases) {
      // Without this the second case would also see the first one's clip, since the log
      // accumulates.
      output.ClearEvents();
      c.raise(bus);
      // Only the case's own channel is compared, in full: an extra or repeated clip on it fails
      // the case.
      EXPECT_EQ(Played(c.mixer), c.played) << c.name;
    }
  }

  EventBus& bus = EventBus::Instance();
};

TEST_F(SoundPlayerEffectsTest, ScreenAndBattleEventsPlayTheirClipOnTheirChannel) {
  // The silent cases mark the limits of a rule: "no-such-key" has no row among the common sounds,
  // an area effect sounds only for the time bomb, a blocked hit gives "miss" but an evaded one
  // nothing, and a card sounds only for player 0.
  const EventCase cases[] = {
      {"toast", [](EventBus& b) { b.alerted.Raise(); }, Mixer::Popup, {"alert"}},
      {"popup", [](EventBus& b) { b.popupOpened.Raise("basic-click"); }, Mixer::Popup, {"basic-click"}},
      {"popup without sound", [](EventBus& b) { b.popupOpened.Raise("no-such-key"); }, Mixer::Popup, {}},
      {"popup with an empty clip", [](EventBus& b) { b.popupOpened.Raise("silent"); }, Mixer::Popup, {}},
      {"wave", [](EventBus& b) { b.waveStarted.Raise(WaveStartEventData()); }, Mixer::Popup, {"wave-start"}},
      {"time alarm", [](EventBus& b) { b.battleRemainTimeNotified.Raise(); }, Mixer::Popup, {"time-alarm"}},
      {"lobby touch",
       [](EventBus& b) { b.lobbyTouched.Raise(eng::Vector3(1.0f, 2.0f, 0.0f)); },
       Mixer::Battle,
       {"lobby-touch"}},
      {"self destruction", [](EventBus& b) { b.selfDestroyed.Raise({}); }, Mixer::Battle, {"self-destroy"}},
      {"blown away", [](EventBus& b) { b.blownAway.Raise({}); }, Mixer::Battle, {"blown-away"}},
      {"time bomb", [](EventBus& b) { b.aoeProcessed.Raise({AoeType::TimeBomb}); }, Mixer::Battle, {"time-bomb"}},
      {"other area", [](EventBus& b) { b.aoeProcessed.Raise({AoeType::None}); }, Mixer::Battle, {}},
      {"blocked hit", [](EventBus& b) { b.damaged.Raise(Hit(true, false)); }, Mixer::Skill, {"miss"}},
      {"evaded hit", [](EventBus& b) { b.damaged.Raise(Hit(false, true)); }, Mixer::Skill, {}},
      {"own card", [](EventBus& b) { b.cardUsed.Raise({.playerNo = 0}); }, Mixer::Ui, {"card-use"}},
      {"opponent's card", [](EventBus& b) { b.cardUsed.Raise({.playerNo = 1}); }, Mixer::Ui, {}},
  };
  Expect(cases);
}

TEST_F(SoundPlayerEffectsTest, AUnitSoundsWithItsViewsClips) {
  const CharacterSoundData view = ViewSounds();
  // AddUnit copies the sound set onto the entity, so the pointer is needed only during the call.
  const ecs::Entity unit = AddUnit(Knight, UnitType::Hero, &view);
  // Skill 3 shares the second skill's clip, so a number without a clip of its own still sounds.
  // The hit of this hero goes to the Battle channel, unlike that of a nexus.
  const EventCase cases[] = {
      {"attack", [unit](EventBus& b) { b.attackStarted.Raise({unit}); }, Mixer::Battle, {"view-attack"}},
      {"skill 1", [unit](EventBus& b) { b.skillStarted.Raise(Skill(unit, 1)); }, Mixer::Skill, {"view-skill1"}},
      {"skill 2", [unit](EventBus& b) { b.skillStarted.Raise(Skill(unit, 2)); }, Mixer::Skill, {"view-skill2"}},
      {"other skill", [unit](EventBus& b) { b.skillStarted.Raise(Skill(unit, 3)); }, Mixer::Skill, {"view-skill2"}},
      {"hit", [unit](EventBus& b) { b.attackHited.Raise(HitOn(unit)); }, Mixer::Battle, {"view-damage"}},
      {"spawn", [unit](EventBus& b) { b.unitSpawned.Raise({unit}); }, Mixer::Die, {"view-spawn"}},
      {"death", [unit](EventBus& b) { b.unitDied.Raise({unit}); }, Mixer::Die, {"view-die"}},
  };
  Expect(cases);
}

TEST_F(SoundPlayerEffectsTest, AUnitWithoutAViewSoundsWithItsCardsRowOfTheTable) {
  // Without a view the lookup returns nothing, and the player goes from type 101 to the card's key
  // "Knight" and its row, which has only a spawn and an attack clip.
  const ecs::Entity knight = AddUnit(Knight);
  bus.attackStarted.Raise({knight});
  bus.skillStarted.Raise(Skill(knight, 1));  // the row has none: the default character's
  bus.unitSpawned.Raise({knight});
  bus.unitDied.Raise({knight});  // no death clip of its own: the table's
  EXPECT_EQ(Played(Mixer::Battle), Clips{"knight-attack"});
  EXPECT_EQ(Played(Mixer::Skill), Clips{"default-skill1"});
  // Both clips share the Die channel and appear in the order they were raised, spawn before death.
  EXPECT_EQ(Played(Mixer::Die), (Clips{"knight-spawn", "die"}));

  // A card without a row spawns silently.
  output.ClearEvents();
  // The table's default character has no spawn clip either, so there is nothing to fall back to.
  bus.unitSpawned.Raise({AddUnit(MeteorSpell)});
  EXPECT_EQ(Played(Mixer::Die), Clips{});
}

TEST_F(SoundPlayerEffectsTest, AUnitThatIsGoneIsSilent) {
  const CharacterSoundData view = ViewSounds();
  const ecs::Entity unit = AddUnit(Knight, UnitType::Hero, &view);
  // The handle is kept after its entity is destroyed, so each event below names a unit that can no
  // longer be looked up.
  context.EntityWorld().DestroyEntity(unit);
  output.ClearEvents();
  bus.attackStarted.Raise({unit});
  bus.skillStarted.Raise(Skill(unit, 1));
  bus.attackHited.Raise(HitOn(unit));
  bus.unitSpawned.Raise({unit});
  bus.unitDied.Raise({unit});
  bus.spellStarted.Raise({unit});
  // Checks the whole log rather than one channel, so no call of any kind may have reached the
  // output.
  EXPECT_TRUE(output.Events().empty());

  // Without a battle context nothing of the battle sounds either.
  const ecs::Entity other = AddUnit(Knight, UnitType::Hero, &view);
  BattleContext::SetCurrent(nullptr);
  bus.attackStarted.Raise({other});
  bus.cardUsed.Raise({.playerNo = 0});
  EXPECT_TRUE(output.Events().empty());
}

TEST_F(SoundPlayerEffectsTest, ANexusSoundsAtMostOncePerDelay) {
  const CharacterSoundData view = ViewSounds();
  // Type 0 is none of the cards in this world; the clip comes from the view.
  const ecs::Entity nexus = AddUnit(0, UnitType::Nexus, &view);
  harness.StepSeconds(1.0);  // past the delay since the start
  const auto hit = [&] { bus.attackHited.Raise(HitOn(nexus)); };
  hit();
  // The table's delay is 0.5 s, so a hit 0.1 s after the first is dropped.
  harness.StepSeconds(0.1);
  hit();
  // A nexus is heard on the Skill channel, and nothing may leak to the Battle channel used for
  // other units.
  EXPECT_EQ(Played(Mixer::Skill), Clips{"view-damage"});
  EXPECT_EQ(Played(Mixer::Battle), Clips{});
  // Now 0.1 + 0.4 = 0.5 s have passed since the hit that sounded, but only 0.4 s since the dropped
  // one. The third hit plays, so a dropped hit must not restart the delay.
  harness.StepSeconds(0.4);
  hit();
  EXPECT_EQ(Played(Mixer::Skill), (Clips{"view-damage", "view-damage"}));
}

TEST_F(SoundPlayerEffectsTest, ASpellSoundsByItsAction) {
  ecs::World& world = context.EntityWorld();
  const auto spell = [&world](int type) { return world.CreateEntity(SpellComponent{1, type, 0, 0, 10, 20}); };
  // The spell's type leads to its card and the card's action to the clip. The dud card has no
  // action and 12345 is no card, so both are silent.
  bus.spellStarted.Raise({spell(MeteorSpell)});
  bus.spellStarted.Raise({spell(DudSpell)});
  bus.spellStarted.Raise({spell(12345)});
  bus.spellStarted.Raise({AddUnit(Knight)});  // no spell
  EXPECT_EQ(Played(Mixer::Skill), Clips{"meteor"});
}

TEST_F(SoundPlayerEffectsTest, PlayingDirectlyOverlapsOnTheChannelAndSkipsNothingElse) {
  SoundPlayer& player = SoundPlayer::Instance();
  const eng::ClipPtr click = eng::Resources::Load<eng::AudioClip>("basic-click");
  player.Play(Mixer::Ui, click);
  player.Play(Mixer::Ui, click);
  player.Play(Mixer::Ui, ClipRef("alert"));
  // A null clip, an unknown name and a mixer value of 9 are each ignored without disturbing the
  // clips already played.
  player.Play(Mixer::Ui, nullptr);
  player.Play(Mixer::Ui, ClipRef("no-such-clip"));
  player.Play(static_cast<Mixer>(9), click);
  EXPECT_EQ(Played(Mixer::Ui), (Clips{"basic-click", "basic-click", "alert"}));
  for (int channel = 5; channel < eng::AudioBackend::kMaxEffectChannels; ++channel) {
    EXPECT_TRUE(output.EffectsPlayed(channel).empty()) << channel;
  }
}

TEST_F(SoundPlayerEffectsTest, EventsAreHeardOnceWhateverTheInitializations) {
  // The fixture has already initialised the player. A second subscription here would play "alert"
  // twice.
  SoundPlayer::Instance().Initialize();
  bus.alerted.Raise();
  EXPECT_EQ(Played(Mixer::Popup), Clips{"alert"});

  // A destroyed player hears nothing.
  eng::Object::Destroy(SoundPlayer::Instance().GetGameObject());
  // The step lets the destruction take effect, and clearing afterwards leaves only what the next
  // event causes.
  harness.Step();
  output.ClearEvents();
  bus.alerted.Raise();
  EXPECT_TRUE(output.Events().empty());
}

TEST_F(SoundPlayerEffectsTest, AnEmitterSoundsEveryTimeItIsEnabled) {
  eng::GameObject& panel = eng::GameObject::Create("Panel");
  // Inactive while the component is added and filled in; otherwise it could be enabled before it
  // has its mixer and key.
  panel.SetActive(false);
  auto& emitter = panel.AddComponent<SoundEmitter>();
  emitter.mixer = Mixer::Popup;
  emitter.key = "basic-click";
  panel.SetActive(true);
  panel.SetActive(false);
  panel.SetActive(true);
  EXPECT_EQ(Played(Mixer::Popup), (Clips{"basic-click", "basic-click"}));

  // The log is not cleared here, so the count staying at two shows that an unknown key adds
  // nothing.
  emitter.key = "no-such-key";
  panel.SetActive(false);
  panel.SetActive(true);
  EXPECT_EQ(Played(Mixer::Popup).size(), 2u);
}

}  // namespace
