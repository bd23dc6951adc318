/*
 * Runs the whole battle HUD against a bound battle and a simulation world, and checks the notices,
 * wave counter, next minion, nexus panels and player panels. StartIn opens a battle of a given
 * kind, and the tests then write battle state or world components and raise the events that the
 * simulation would raise. Panels are looked up by type and side inside the set that owns them.
 * Timed effects are checked by letting seconds pass, so the order of the waits is part of each
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../hand/HandFixture.h"
#include "app/resources/UISkeletonCardImage.h"
#include "app/views/ViewManager.h"
#include "battle/presentation/hud/BattleHud.h"
#include "battle/presentation/hud/UIBattleEmote.h"
#include "battle/presentation/hud/UIBattleEventNotification.h"
#include "battle/presentation/hud/UIBattlePlayerInfo.h"
#include "battle/presentation/hud/UIBattleWaveNotification.h"
#include "battle/presentation/hud/UIBattleWidget.h"
#include "battle/presentation/hud/UINexusInfo.h"
#include "battle/presentation/hud/UINextMinionInfo.h"
#include "battle/presentation/hud/UIWaveInfo.h"
#include "battle/presentation/replacement/UIBattleCardReplaceNotifier.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/SpawnerComponent.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "foundation/localization/LocalizationUtils.h"
#include "platform/anim/Tweens.h"
#include "protocol.pb.h"

namespace hand_test {
namespace {

// The whole battle HUD as the battle screen builds it, initialized as the widget manager does.
class HudPanelsTest : public HandTest {
 protected:
  void SetUp() override {
    HandTest::SetUp();
    eng::GameObject& views = eng::GameObject::Create("Views");
    views.AddComponent<ViewManager>();
    // StartIn and the unbound-panel test set the current view through ViewManager, so its instance
    // has to exist before the HUD is built.
    ASSERT_NE(ViewManager::Instance(), nullptr);
    hud = BattleHud::Create(*controls->GetTransform().Parent(), context.get());
    for (UIWidget* widget : std::initializer_list<UIWidget*>{hud.coopSet, hud.otherSet, hud.countdown, hud.waveNotification}) {
      widget->Initialize();
      widget->Hide();
    }
  }

  // The battle view as the view manager shows it: the current view first, then the event.
  void StartIn(const std::string& type, const std::function<void(Core::BattleInfo&)>& change = nullptr) {
    Core::BattleInfo info = battle_harness::MakeBattleInfo(type, 11, true);
    // The hook runs before Bind, so the battle only ever sees the altered info.
    if (change) change(info);
    GetBattle().Bind(info);
    ViewManager::CurrentViewVariable().SetValue(static_cast<int>(ViewType::Battle));
    ShowBattleView();
    // A test may call StartIn several times, as the countdown test does for each case, so the
    // previous world is shut down before a new one takes its place.
    if (world) world->Shutdown();
    world = BattleWorld::Create(*context, {battle_harness::BuiltInBattleData(), nullptr, nullptr, 3});
    world->Initialize();
  }

  template <class T>
  std::vector<T*> In(UIBattleWidget* set) {
    return set->GetGameObject().GetComponentsInChildren<T>(true);
  }
  UIBattlePlayerInfo& Panel(UIBattleWidget* set, SideType side) {
    for (UIBattlePlayerInfo* panel : In<UIBattlePlayerInfo>(set)) {
      if (panel->side == side) return *panel;
    }
    // The method returns a reference and so has no null to give; GoogleTest reports the exception
    // as a failure of the test.
    throw std::logic_error("no panel");
  }
  UINexusInfo& Nexus(SideType side) {
    for (UINexusInfo* panel : In<UINexusInfo>(hud.otherSet)) {
      if (panel->side == side) return *panel;
    }
    throw std::logic_error("no nexus panel");
  }
  ecs::Entity NexusEntity(SideType side) { return ECSExtensions::FindNexus(World(), side); }

  BattleHud::Parts hud;
};

TEST_F(HudPanelsTest, CountdownAnnouncesSixtyThenThirtyOnceEachAndNothingInShortBattles) {
  struct Case {
    int battleSeconds;
    // A battle of 45 seconds also passes the 30 second mark but expects no notice, so the 30 is
    // announced only in battles long enough for the 60. At 61 seconds both still come.
    std::vector<int> announced;
  } cases[] = {{90, {60, 30}}, {45, {}}, {61, {60, 30}}, {60, {}}};  // at 60 the first tick already reads 59
  const int tps = context->Balance().TickPerSecond();
  for (const Case& c : cases) {
    StartIn("Practice");
    int notified = 0;
    EventSubscription heard = Events().battleRemainTimeNotified.Subscribe([&] { ++notified; });
    std::vector<std::string> shown;
    const int endTick = c.battleSeconds * tps;
    for (int tick = 1; tick <= endTick; ++tick) {
      // The battle's own timing sets the end at its first ticks: this battle's length holds.
      GetBattle().SetEndTick(endTick);
      GetBattle().SetTick(tick);
      const std::string before = hud.countdown->remainTimeText->GetText();
      Events().tickIncreased.Raise(tick);
      // A changed text counts as a notice, and so does an event not yet matched by a recorded
      // text. The second condition catches a notice that repeats the text already on the label,
      // which a comparison alone would miss.
      if (hud.countdown->remainTimeText->GetText() != before || notified > static_cast<int>(shown.size())) {
        shown.push_back(hud.countdown->remainTimeText->GetText());
      }
    }
    std::vector<std::string> expected;
    // The expected texts are built with the same localization key as the notice, so the test holds
    // in whatever language is current.
    for (int seconds : c.announced) expected.push_back(Localization::Current().GetFormat(UIBattleEventNotification::CountdownKey, seconds));
    EXPECT_EQ(shown, expected) << c.battleSeconds << " s";
    EXPECT_EQ(notified, static_cast<int>(c.announced.size())) << c.battleSeconds << " s";
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

TEST_F(HudPanelsTest, CountdownNoticeFadesInHoldsAndHidesItself) {
  StartIn("Practice");
  hud.countdown->Notify("soon");
  eng::CanvasGroup* group = hud.countdown->GetComponent<eng::CanvasGroup>();
  EXPECT_TRUE(hud.countdown->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
  Seconds(1.0);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
  // With the second above, 3.2 seconds have passed since Notify: faded in, held and gone.
  Seconds(2.2);
  EXPECT_FALSE(hud.countdown->GetGameObject().ActiveSelf());
  // A view change resets the notices for the next battle.
  EXPECT_EQ(hud.countdown->Pending(), (std::vector<int>{30, 60}));
}

TEST_F(HudPanelsTest, WaveAnnouncementShowsTheBossForASecondAndTheCounterFollows) {
  StartIn("Coop");
  EXPECT_TRUE(hud.coopSet->GetGameObject().ActiveSelf());
  EXPECT_FALSE(hud.otherSet->GetGameObject().ActiveSelf());
  UIWaveInfo& counter = *In<UIWaveInfo>(hud.coopSet).at(0);
  const std::size_t waves = balance->coop.waves.size();
  const int boss = kHero;

  // The wave is stored before the event, so the counter finds it when it redraws.
  GetBattle().SetWave(2);
  Events().waveStarted.Raise({2, boss});
  EXPECT_EQ(counter.waveText->GetText(), "2/" + std::to_string(waves) + " Wave");
  UIBattleWaveNotification& banner = *hud.waveNotification;
  EXPECT_TRUE(banner.GetGameObject().ActiveSelf());
  EXPECT_EQ(banner.waveText->GetText(), "WAVE 2");
  EXPECT_TRUE(banner.bossRoot->ActiveSelf());
  EXPECT_EQ(banner.bossImage->Type(), boss);
  EXPECT_EQ(banner.bossNameText->GetText(), LocalizationUtils::MakeCardName(boss));
  Frames();
  // Later siblings are drawn over earlier ones. The index counts from 0, so the last child's index
  // plus 1 equals the child count.
  EXPECT_EQ(banner.GetTransform().GetSiblingIndex() + 1, banner.GetTransform().Parent()->ChildCount()) << "drawn above the rest";
  Seconds(1.1);
  EXPECT_FALSE(banner.GetGameObject().ActiveSelf());

  // A boss type of -1 means a wave without a boss. The test itself stored only wave 2 in the
  // battle, so the 3 on the banner is taken from the event.
  Events().waveStarted.Raise({3, -1});
  EXPECT_FALSE(banner.bossRoot->ActiveSelf());
  EXPECT_EQ(banner.waveText->GetText(), "WAVE 3");
  // The banner is still up here, and leaving the battle view must hide it without waiting for its
  // second to end.
  Events().viewChanged.Raise({ViewType::Battle, ViewType::Main, 0.0f});
  EXPECT_FALSE(banner.GetGameObject().ActiveSelf());
}

TEST_F(HudPanelsTest, NextMinionIsTheEarliestMinionSpawnerAndNeverAHero) {
  StartIn("Coop");
  UINextMinionInfo& next = *In<UINextMinionInfo>(hud.coopSet).at(0);
  // Clears the spawners that the battle brought along, so only those created below can be shown.
  for (ecs::Entity spawner : World().CreateQuery(ecs::With<SpawnerComponent>{}).Entities()) World().DestroyEntity(spawner);
  auto spawner = [](int tick, int type, bool minion) {
    SpawnerComponent s;
    s.tick = tick;
    s.cardType = type;
    s.isMinion = minion;
    return s;
  };
  Frames();
  EXPECT_EQ(next.MinionType(), -1);
  EXPECT_FALSE(next.cardImage->GetGameObject().ActiveSelf());

  // Tick 5 comes before both minions added later, and this spawner stays to the end. A lookup that
  // ignored isMinion would therefore show the hero instead of 1003.
  World().CreateEntity(spawner(5, kHero, false));
  Frames();
  EXPECT_EQ(next.MinionType(), -1) << "a hero spawner alone never shows";

  World().CreateEntity(spawner(90, 1002, true));
  // Created after the other minion but due earlier, 40 against 90, so the tick must decide and not
  // the order of creation. Once it is destroyed the panel falls back to 1002.
  const ecs::Entity earliest = World().CreateEntity(spawner(40, 1003, true));
  Frames();
  EXPECT_EQ(next.MinionType(), 1003);
  World().DestroyEntity(earliest);
  Frames();
  EXPECT_EQ(next.MinionType(), 1002);
}

TEST_F(HudPanelsTest, NexusPanelsFollowTheirSideAndFlashOnlyOnRealHitsOfTheirNexus) {
  StartIn("Dual");
  UINexusInfo& left = Nexus(SideType::Left);
  UINexusInfo& right = Nexus(SideType::Right);
  ParameterComponent leftNexus = World().Get<ParameterComponent>(NexusEntity(SideType::Left));
  leftNexus.hp = leftNexus.maxHp / 2;
  World().Set(NexusEntity(SideType::Left), leftNexus);
  // Gives the gauge time to reach its new value; the right panel must stay full meanwhile.
  Seconds(1.0);
  EXPECT_EQ(left.hpText->GetText(), std::to_string(leftNexus.hp));
  EXPECT_NEAR(left.gauge->FillAmount(), 0.5f, 0.02f);
  EXPECT_NEAR(right.gauge->FillAmount(), 1.0f, 0.02f);

  DamagedEventData hit;
  hit.target = NexusEntity(SideType::Left);
  hit.amt = 0;
  Events().damaged.Raise(hit);
  EXPECT_EQ(left.FlashTweenId(), 0) << "a hit of 0 flashes nothing";

  hit.amt = 10;
  Events().damaged.Raise(hit);
  const int first = left.FlashTweenId();
  EXPECT_NE(first, 0);
  EXPECT_EQ(right.FlashTweenId(), 0) << "only the panel of the nexus hit";
  // Two frames leave the first flash running, so the next hit meets a live tween.
  Frames(2);
  Events().damaged.Raise(hit);
  EXPECT_NE(left.FlashTweenId(), first) << "the second flash ends the first";
  // The old tween has to be stopped and not just forgotten, or two tweens would write the colour
  // of one gauge.
  EXPECT_FALSE(eng::Tweens::IsTweening(first));
  Seconds(0.5);
  EXPECT_EQ(left.FlashTweenId(), 0);
  const eng::Color settled = left.gauge->GetColor();
  EXPECT_FALSE(settled.r == 1.0f && settled.g == 1.0f && settled.b == 1.0f) << "the gauge never stays white";
}

TEST_F(HudPanelsTest, DualPanelsShowTheLocalPlayerLeftWhateverTheNumberSays) {
  // The local user "red" is player 1 here.
  StartIn("Dual", [](Core::BattleInfo& info) {
    std::vector<Core::BattlePlayerInfo> players = info.players.Items();
    // Swaps the two players, so the local user no longer has number 0 and a left panel that simply
    // took player 0 would fail.
    std::reverse(players.begin(), players.end());
    info.players = SharedList<Core::BattlePlayerInfo>(std::move(players));
  });
  UIBattlePlayerInfo& left = Panel(hud.otherSet, SideType::Left);
  UIBattlePlayerInfo& right = Panel(hud.otherSet, SideType::Right);
  EXPECT_EQ(left.ShownPlayerNo(), 1);
  EXPECT_EQ(right.ShownPlayerNo(), 0);
  EXPECT_EQ(left.nameText->GetText(),
            GetBattle().GetPlayerName(1) + " (" + LocalizationUtils::MakeLeagueTierName(GetBattle().GetPlayerTier(1)) + ")");
  // Reads the unit count after a short wait, which leaves room for a panel that does not refresh
  // it at once.
  Seconds(0.3);
  EXPECT_EQ(left.unitCountText->GetText(), "0/" + std::to_string(balance->common.maxSpawnableHero));

  Protocol::EmoteNotify emote;
  // The emote names its sender by user id. Player 0 sits on the right here, so the right bubble
  // must open.
  emote.set_userid(GetBattle().GetPlayerUserId(0));
  emote.set_type(3);
  Events().emoteReceived.Raise(emote);
  EXPECT_TRUE(right.emote->GetGameObject().ActiveSelf());
  EXPECT_FALSE(left.emote->GetGameObject().ActiveSelf()) << "another player's emote";
  Seconds(0.8);
  Events().emoteReceived.Raise(emote);  // restarts the bubble
  // Now 1.8 seconds after the first emote but only 1.0 after the second, so the bubble still
  // shows. One more second makes 2.0 since the restart, and it is gone.
  Seconds(1.0);
  EXPECT_TRUE(right.emote->GetGameObject().ActiveSelf());
  Seconds(1.0);
  EXPECT_FALSE(right.emote->GetGameObject().ActiveSelf());

  // The 0 is the number of the player who swapped, shown on the right in this battle.
  Events().cardReplaced.Raise({0, kHero, 1002});
  EXPECT_TRUE(right.cardReplaceNotifier->GetGameObject().ActiveSelf());
  EXPECT_FALSE(left.cardReplaceNotifier->GetGameObject().ActiveSelf());
  Seconds(3.2);
  EXPECT_FALSE(right.cardReplaceNotifier->GetGameObject().ActiveSelf()) << "a banner lasts 3 s";
}

TEST_F(HudPanelsTest, PanelsOutsideTheBattleViewStayUnbound) {
  ViewManager::CurrentViewVariable().SetValue(static_cast<int>(ViewType::Main));
  // A Coop battle is bound and its set is shown by hand, but the current view is Main. The panels
  // must go by the view, and -1 means that they follow no player.
  GetBattle().Bind(battle_harness::MakeBattleInfo("Coop", 11, true));
  hud.coopSet->Show();
  for (UIBattlePlayerInfo* panel : In<UIBattlePlayerInfo>(hud.coopSet)) EXPECT_EQ(panel->ShownPlayerNo(), -1);
}

}  // namespace
}  // namespace hand_test
