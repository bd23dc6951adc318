/*
 * Checks the hand of cards in two ways: some tests let a battle run and compare the slots with the
 * world's card buffers, others bind a battle that never ticks and raise the card events
 * themselves. A card's link to its slot changes as soon as an event such as cardFilled or
 * cardMerged is raised, while slides, flights and scale punches need frames to finish. That is why
 * the tests check slots right after an event but positions only after a wait. The tutorial flag
 * outlasts a battle, so the test that uses it sets it back.
 */
#include <gtest/gtest.h>

#include "HandFixture.h"
#include "app/hud/UITutorialGuide.h"
#include "app/widgets/UIIconList.h"
#include "foundation/utils/Tutorial.h"
#include "foundation/presentation/HeroAttrIconTable.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/Image.h"

namespace hand_test {
namespace {

using HandBattleTest = HandTest;

TEST_F(HandBattleTest, OpeningHandFliesInSlotBySlotAndMirrorsTheBuffers) {
  StartBattle("Practice");
  // The hand fills from slot 0 upward, so a card in slot 3 means that all four are there.
  FramesUntil([&] { return CurrentSlot(3).Card() != nullptr; });
  EXPECT_EQ(ShownIds(), BufferIds<CurrentCardBufferElement>(0));
  ASSERT_NE(NextSlot().Card(), nullptr);
  EXPECT_EQ(NextSlot().Card()->Id(), BufferIds<NextCardBufferElement>(0).at(0));
  for (std::size_t i = 0; i < 4; ++i) {
    const UICard& card = *CurrentSlot(i).Card();
    EXPECT_EQ(card.Slot(), &CurrentSlot(i)) << "a slot and its card point at each other";
    EXPECT_EQ(card.GetGameObject().Name(), "card: " + std::to_string(card.Id()));
  }

  // Cards slide in from the next slot's place shifted by SlideOffset. After 0.2 s, or 10 frames,
  // the first card has left that point while the last one still waits on it.
  const eng::Vector3 from = PositionOf(NextSlot()) + UIBattleControls::SlideOffset;
  Seconds(0.2);
  EXPECT_FALSE(Near(PositionOf(*CurrentSlot(0).Card()), from)) << "slot 0 starts at once";
  EXPECT_TRUE(Near(PositionOf(*CurrentSlot(3).Card()), from)) << "slot 3 waits 0.3 s";
  // Now 1.2 s in, which covers the longest delay and the slide after it.
  Seconds(1.0);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(Near(PositionOf(*CurrentSlot(i).Card()), PositionOf(CurrentSlot(i)))) << i;
  EXPECT_TRUE(Near(PositionOf(*NextSlot().Card()), PositionOf(NextSlot())));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(HandBattleTest, TappedCardSpawnsTheHeroAndFliesBackToThePool) {
  StartBattle("Practice");
  FramesUntil([&] { return CurrentSlot(3).Card() != nullptr; });
  Seconds(1.0);
  UICard& card = *CurrentSlot(0).Card();
  const int id = card.Id();
  // The test later waits for a hero to appear; with a spell in slot 0 that wait would only run
  // into its limit.
  ASSERT_EQ(card.GetCardData().category, CardCategory::Hero);
  // The tap has to be affordable, or the card-use system would refuse it and the card would stay
  // in its slot.
  FramesUntil([&] { return GetBattle().GetPlayerEnergy(0) >= card.Cost(); });

  // The counters match this card's id and tutorial type 3, so other cards or guides do not add to
  // them.
  int used = 0;
  auto listening = Events().cardUsed.Subscribe([&](const BattleCard& c) { used += c.id == id ? 1 : 0; });
  int tutorials = 0;
  auto tutorial = Events().tutorialCompleted.Subscribe([&](int type) { tutorials += type == 3 ? 1 : 0; });
  Tap(card);
  EXPECT_EQ(used, 1) << "the tap reached the card-use system in its frame";
  EXPECT_EQ(tutorials, 1);
  EXPECT_EQ(card.Slot(), nullptr);
  // Slot 0 may be empty or already refilled by now, so only the absence of the old card is
  // checked.
  EXPECT_NE(CurrentSlot(0).Card(), &card);
  const auto hand = BufferIds<CurrentCardBufferElement>(0);
  EXPECT_EQ(std::count(hand.begin(), hand.end(), id), 0);
  EXPECT_TRUE(card.GetGameObject().ActiveSelf()) << "in flight";

  // The hero count shows that the simulation acted on the tap. The second after it lets the flight
  // end, when the view is switched off and parented to the pool.
  FramesUntil([&] { return ECSExtensions::GetHeroCount(*context, 0) > 0; });
  Seconds(1.0);
  EXPECT_FALSE(card.GetGameObject().ActiveSelf());
  EXPECT_TRUE(card.GetTransform().IsChildOf(controls->cardPool->GetTransform()));
}

TEST_F(HandBattleTest, TapBeyondTheEnergyStillAsksAndShowsTheRefusal) {
  StartBattle("Practice");
  FramesUntil([&] { return CurrentSlot(3).Card() != nullptr; });
  Seconds(1.0);
  GetBattle().SetState(BattleState::Done);  // no more ticks: the energy stays where it is
  // The energy is held in two places, the player's component and the battle's own number, and both
  // are set to 0 so that they agree. The component is a copy, so Set has to write it back.
  PlayerComponent player = ECSExtensions::FindPlayer(World(), 0);
  player.energy = 0;
  World().Set(player.entity, player);
  GetBattle().SetPlayerEnergy(0, 0);
  // Takes the first card that costs more than the 0 energy left; a free one would be accepted and
  // show no refusal.
  UICard* dear = nullptr;
  for (std::size_t i = 0; i < 4 && !dear; ++i) {
    if (CurrentSlot(i).Card()->Cost() > GetBattle().GetPlayerEnergy(0)) dear = CurrentSlot(i).Card();
  }
  ASSERT_NE(dear, nullptr);
  Tap(*dear);
  EXPECT_NE(dear->Slot(), nullptr) << "a refused card stays in its slot";
  const std::vector<std::string> toasts = Toasts();
  EXPECT_EQ(std::count(toasts.begin(), toasts.end(), Text("ALERTER_ENERGY_NOT_ENOUGH")), 1);
}

TEST_F(HandBattleTest, CardsInTheNextSlotIgnoreTaps) {
  StartBattle("Practice");
  FramesUntil([&] { return NextSlot().Card() != nullptr; });
  // The slide is over by then, so the tap is aimed at a card at rest.
  Seconds(1.0);
  int clicks = 0;
  auto listening = Events().cardClicked.Subscribe([&](const UICardEventData&) { ++clicks; });
  Tap(*NextSlot().Card());
  EXPECT_EQ(clicks, 0);
}

// The hand's guide points at every card of the hand until the first card is played, which keeps
// the tutorial's flag; the waiting next card never carries it.
TEST_F(HandBattleTest, TheFirstCardPlayedEndsTheHandsGuideForGood) {
  // A flag left set by an earlier run would keep the guide from showing at all, so the test clears
  // it first and again at the end.
  Tutorial::SetComplete(TutorialType::UseCard, false);
  StartBattle("Practice");
  FramesUntil([&] { return CurrentSlot(3).Card() != nullptr && NextSlot().Card() != nullptr; });
  Seconds(1.0);
  // A card counts as highlighted only if it has a guide, the guide is for UseCard, and its root is
  // active together with all its parents. A card without a guide is simply not highlighted.
  const auto highlighted = [](const UICard& card) {
    const UITutorialGuide* guide = card.tutorialGuide ? card.tutorialGuide->GetComponent<UITutorialGuide>() : nullptr;
    return guide && guide->type == TutorialType::UseCard && guide->root->ActiveInHierarchy();
  };
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(highlighted(*CurrentSlot(i).Card())) << i;
  EXPECT_FALSE(highlighted(*NextSlot().Card()));

  UICard& card = *CurrentSlot(0).Card();
  FramesUntil([&] { return GetBattle().GetPlayerEnergy(0) >= card.Cost(); });
  Tap(card);
  EXPECT_TRUE(Tutorial::IsCompleted(TutorialType::UseCard)) << "the flag is kept";
  // Slot 0 is left out because the played card has just gone from it.
  for (std::size_t i = 1; i < 4; ++i) EXPECT_FALSE(highlighted(*CurrentSlot(i).Card())) << i;
  // The card that fills the hand next comes without it.
  FramesUntil([&] { return CurrentSlot(0).Card() != nullptr; });
  EXPECT_FALSE(highlighted(*CurrentSlot(0).Card()));
  Tutorial::SetComplete(TutorialType::UseCard, false);
}

TEST_F(HandBattleTest, ControlPlayerChangeRebuildsFromThatPlayersBuffers) {
  StartBattle("Practice");
  FramesUntil([&] { return CurrentSlot(3).Card() != nullptr && NextSlot().Card() != nullptr; });
  // Without ticks neither player's buffers change while the shown ids are compared with them.
  GetBattle().SetState(BattleState::Done);

  // The number is stored before the event is raised, since the hand reads the stored one when it
  // rebuilds.
  GetBattle().SetControlPlayerNo(1);
  Events().controlPlayerChanged.Raise(1);
  EXPECT_EQ(ShownIds(), BufferIds<CurrentCardBufferElement>(1));
  for (const auto& slot : controls->currentCardSlots) EXPECT_EQ(slot->Card()->GetCard().playerNo, 1);
  ASSERT_NE(NextSlot().Card(), nullptr);
  EXPECT_EQ(NextSlot().Card()->Id(), BufferIds<NextCardBufferElement>(1).at(0));
  // Four cards in the hand and one waiting make 5; with the first player's views still out it
  // would be 10.
  EXPECT_EQ(controls->LiveCards().size(), 5u) << "player 0's views went back to the pool";

  // The battle has no player 7, so the rebuild finds no cards and leaves all the slots empty.
  GetBattle().SetControlPlayerNo(7);
  Events().controlPlayerChanged.Raise(1);  // the stored number counts, not the event's
  EXPECT_EQ(ShownIds(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(NextSlot().Card(), nullptr);
  Frames();
  EXPECT_TRUE(controls->LiveCards().empty());
}

TEST_F(HandBattleTest, ReplacedCardShowsTheNewTypeWithItsEffectForThreeSeconds) {
  StartBattle("Practice");
  FramesUntil([&] { return CurrentSlot(3).Card() != nullptr; });
  GetBattle().SetState(BattleState::Done);
  // What the replacement leaves in the buffers: the same id with the new type.
  const PlayerComponent player = ECSExtensions::FindPlayer(World(), 0);
  auto hand = World().GetBuffer<CurrentCardBufferElement>(player.entity);
  // Read before the next line overwrites it, because the event needs the old type as well as the
  // new one.
  const int outType = hand[1].card.type;
  // The event names the player and the two types but no card id, so the buffer has to hold the new
  // type before the event is raised.
  hand[1].card.type = 2008;
  const int id = hand[1].card.id;
  Events().cardReplaced.Raise({0, outType, 2008});
  Frames();  // the old frame effect's wrapper goes at the frame's end

  UICard& card = *controls->FindAssignedSlot(Card(id, 2008))->Card();
  EXPECT_EQ(card.GetCard().type, 2008);
  EXPECT_EQ(card.GetCardData().type, 2008);
  auto isReplaceFx = [](const eng::Transform& t) { return t.GetGameObject().CompareTag(TemplatePool::PooledFxTag); };
  // Counts only direct children of the card that carry the pooled effect tag, so the card's other
  // parts do not matter.
  auto countFx = [&] {
    int n = 0;
    for (std::size_t i = 0; i < card.GetTransform().ChildCount(); ++i) n += isReplaceFx(card.GetTransform().GetChild(i)) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(countFx(), 2) << "the frame effect and the replace effect";
  // With the frame already run this makes 2.92 s, still inside the three seconds. The 0.2 s below
  // brings it to 3.12 s, when only the frame effect is left.
  Seconds(2.9);
  EXPECT_EQ(countFx(), 2);
  Seconds(0.2);
  EXPECT_EQ(countFx(), 1);
}

// ---- the hand fed with events of the test's own ----

class HandEventTest : public HandTest {
 protected:
  void SetUp() override {
    HandTest::SetUp();
    StartBattle("Practice", false);  // bound and built, never ticking
  }
  // Raises the events in list order, so cards take the free slots from the left: the slot depends
  // on the place in the list, not on the id. The second at the end lets the slides finish.
  void Deal(std::vector<BattleCard> cards, std::optional<BattleCard> next = std::nullopt) {
    for (const BattleCard& card : cards) Events().cardCreated.Raise(card);
    if (next) Events().nextCardCreated.Raise(*next);
    Seconds(1.0);
  }
  void SetEnergy(int energy) { GetBattle().SetPlayerEnergy(0, energy); }
};

TEST_F(HandTest, TestBattlePlacesHandCardsAtOnceWhileTheNextCardSlides) {
  StartBattle("Test", false);
  for (int id = 1; id <= 4; ++id) Events().cardCreated.Raise(Card(id, kHero));
  Events().nextCardCreated.Raise(Card(5, kHero));
  // No frame has run since the events, so a card found on its slot was put there by the event
  // itself.
  for (std::size_t i = 0; i < 4; ++i) {
    ASSERT_NE(CurrentSlot(i).Card(), nullptr);
    EXPECT_TRUE(Near(PositionOf(*CurrentSlot(i).Card()), PositionOf(CurrentSlot(i)))) << i;
  }
  // At the same moment the next card is still at the start of its slide.
  EXPECT_TRUE(Near(PositionOf(*NextSlot().Card()), PositionOf(NextSlot()) + UIBattleControls::SlideOffset));
  Seconds(1.0);
  EXPECT_TRUE(Near(PositionOf(*NextSlot().Card()), PositionOf(NextSlot())));
}

TEST_F(HandEventTest, GaugeShowsHowFarTheEnergyCoversTheCost) {
  struct Case {
    int type;
    int energy;
    float fill;  // where the gauge settles; -1: hidden
  } cases[] = {
      {kHero, 0, 0.0f},      // cost 3, nothing yet
      {kHero, 1, 1.0f / 3},  // a third of the way
      {kHero, 3, -1.0f},     // covered
      {kHero, 9, -1.0f},
      {kFreeSpell, 0, -1.0f},  // free at any energy
  };
  for (const Case& c : cases) {
    // Each round deals card 1 into slot 0, so the round before must have left that slot empty.
    Deal({Card(1, c.type)});
    SetEnergy(c.energy);
    Seconds(1.0);
    UICard& card = *CurrentSlot(0).Card();
    eng::Image& gauge = *card.gaugeImage;
    // A negative fill stands for a covered cost. The gauge and the frame effect exclude each
    // other: covered shows the effect, short of energy shows the gauge.
    const bool affordable = c.fill < 0.0f;
    EXPECT_EQ(gauge.GetGameObject().ActiveSelf(), !affordable) << c.type << " at " << c.energy;
    if (!affordable) {
      EXPECT_NEAR(gauge.FillAmount(), c.fill, 0.01f) << c.type << " at " << c.energy;
    }
    ASSERT_NE(card.FrameFx(), nullptr);
    EXPECT_EQ(card.FrameFx()->ActiveSelf(), affordable) << c.type << " at " << c.energy;
    // Using the card frees slot 0 for the next case, and the wait lets its flight end.
    Events().cardUsed.Raise(Card(1, c.type));
    Seconds(1.5);
  }
}

TEST_F(HandEventTest, GaugeGlidesInsteadOfJumping) {
  Deal({Card(1, kHero)});
  SetEnergy(0);
  Seconds(0.5);
  SetEnergy(2);
  Frames();
  // One frame after the energy goes from 0 to 2 at a cost of 3, the gauge is heading for 0.667. It
  // must have left 0 but still be below 0.5.
  const float early = CurrentSlot(0).Card()->gaugeImage->FillAmount();
  EXPECT_GT(early, 0.0f);
  EXPECT_LT(early, 0.5f);
  Seconds(1.0);
  EXPECT_NEAR(CurrentSlot(0).Card()->gaugeImage->FillAmount(), 2.0f / 3, 0.01f);
}

TEST_F(HandEventTest, CardFaceFollowsCategoryAndStack) {
  struct Case {
    int type;
    int stack;
    bool level, cost, spellState;
    // One more than the stack: stack 0 shows 1 marker and stack 2 shows 3.
    int markers;  // stack markers shown
    // Depends on the stack and not on the category alone: a spell at stack 0 still has the hero
    // frame.
    bool spellFrame;
    std::string frameFx;
  } cases[] = {
      {kHero, 0, true, true, false, 1, false, "Fx/CardFrame/Tier1"},
      {2001, 0, true, true, false, 1, false, "Fx/CardFrame/Tier2"},
      {kSpell, 0, false, true, true, 1, false, "Fx/CardFrame/Stack0"},
      {kSpell, 2, false, true, true, 3, true, "Fx/CardFrame/Stack2"},
      {kFreeSpell, 0, false, false, true, 1, false, "Fx/CardFrame/Stack0"},
  };
  for (const Case& c : cases) {
    Deal({Card(4, c.type, c.stack)});
    const UICard& card = *CurrentSlot(0).Card();
    const std::string label = std::to_string(c.type) + "/" + std::to_string(c.stack);
    EXPECT_EQ(card.levelRootObj->ActiveSelf(), c.level) << label;
    // The 1 is the fixed value that the Card helper puts in; a spell's text is blank.
    EXPECT_EQ(card.levelText->GetText(), c.level ? "1" : "") << label;
    EXPECT_EQ(card.costRootObj->ActiveSelf(), c.cost) << label;
    // The text is filled in even when its root is hidden: the free spell still holds "0".
    EXPECT_EQ(card.costText->GetText(), std::to_string(card.Cost())) << label;
    EXPECT_EQ(card.spellStateObj->ActiveSelf(), c.spellState) << label;
    int markers = 0;
    // ActiveSelf reads the marker's own flag, so heroes count 1 here although their spell state
    // object is off.
    for (const auto& marker : card.spellStacks) markers += marker->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(markers, c.markers) << label;
    EXPECT_EQ(card.frameImage->GetSprite(), c.spellFrame ? card.spellFrameSprite : card.heroFrameSprite) << label;
    ASSERT_NE(card.FrameFx(), nullptr) << label;
    // The effect has to be the card's third child. Its wrapper holds exactly one object, whose
    // name tells which effect was chosen.
    EXPECT_EQ(card.FrameFx()->GetTransform().GetSiblingIndex(), 2u) << label;
    ASSERT_EQ(card.FrameFx()->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(card.FrameFx()->GetTransform().GetChild(0).GetGameObject().Name(), c.frameFx) << label;
    EXPECT_EQ(card.attrIconList->Count(), HeroAttrIconTable::Require().GetIcons(c.type)->size()) << label;
    Events().cardUsed.Raise(Card(4, c.type, c.stack));
    Seconds(1.5);
  }
}

TEST_F(HandEventTest, NextCardFillsTheHandWithItsIdAndPunches) {
  // Three cards leave slot 3 as the only gap, so the waiting card has just one place to go.
  Deal({Card(1, kHero), Card(2, kHero), Card(3, kHero)}, Card(4, 2001));
  UICard* next = NextSlot().Card();
  ASSERT_NE(next, nullptr);
  Events().cardFilled.Raise(Card(4, 2001));
  // The same view moves over, and the links between card and slot have changed both ways before a
  // single frame runs.
  EXPECT_EQ(NextSlot().Card(), nullptr);
  EXPECT_EQ(CurrentSlot(3).Card(), next);
  EXPECT_EQ(next->Slot(), &CurrentSlot(3));
  // At 0.3 s the card is still on its way; by 1.3 s it lies on the slot with its scale back at 1.
  Seconds(0.3);
  EXPECT_FALSE(Near(PositionOf(*next), PositionOf(CurrentSlot(3))));
  Seconds(1.0);
  EXPECT_TRUE(Near(PositionOf(*next), PositionOf(CurrentSlot(3))));
  EXPECT_NEAR(next->GetTransform().LocalScale().x, 1.0f, 1e-3f) << "the punch springs back";
}

TEST_F(HandEventTest, MergedSpellFliesIntoItsTwinWhichShowsTheRaisedStack) {
  Deal({Card(1, kHero), Card(2, kSpell, 0)}, Card(5, kSpell, 0));
  UICard* source = NextSlot().Card();
  UICard* dest = CurrentSlot(1).Card();
  // The pair holds the source as it was and the target with its new stack: card 5 goes into card
  // 2, which rises from stack 0 to 1.
  Events().cardMerged.Raise({Card(5, kSpell, 0), Card(2, kSpell, 1)});
  EXPECT_EQ(NextSlot().Card(), nullptr);
  EXPECT_EQ(dest->GetCard().stack, 0) << "redrawn when the source arrives";
  Seconds(0.6);
  // The source has arrived and gone. The target is still the same view in the same slot, and stack
  // 1 has switched it to the spell frame.
  EXPECT_FALSE(source->GetGameObject().ActiveSelf());
  EXPECT_EQ(CurrentSlot(1).Card(), dest);
  EXPECT_EQ(dest->GetCard().stack, 1);
  EXPECT_EQ(dest->frameImage->GetSprite(), dest->spellFrameSprite);
  Seconds(1.0);
  EXPECT_NEAR(dest->GetTransform().LocalScale().x, 1.0f, 1e-3f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(HandEventTest, InconsistentEventsAreReportedAndLeaveTheHand) {
  Deal({Card(1, kHero), Card(2, kHero), Card(3, kHero), Card(4, kHero)}, Card(5, kSpell));
  struct Case {
    // Card 5 is the one waiting, so id 9 fails at the next slot. Card 5 passes that lookup and
    // then fails on target 8, which is not in the hand.
    std::function<void()> raise;
    std::string error;
    bool nextTaken;  // the next card left its slot before the failure
  } cases[] = {
      {[&] { Events().cardFilled.Raise(Card(9, kHero)); }, "no card in next card slots", false},
      {[&] { Events().cardMerged.Raise({Card(9, kSpell), Card(2, kSpell, 1)}); }, "no card in next card slots", false},
      {[&] { Events().cardMerged.Raise({Card(5, kSpell), Card(8, kSpell, 1)}); }, "failed to find dest slot", true},
  };
  // The order of the cases matters: the last one takes card 5 out of the next slot, so cases that
  // expect it there have to run before.
  for (const Case& c : cases) {
    errors.clear();
    c.raise();
    ASSERT_EQ(errors.size(), 1u) << c.error;
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(NextSlot().Card() == nullptr, c.nextTaken) << c.error;
  }

  // A full hand: the filled card is taken from the next slot and left unlinked.
  Events().cardUsed.Raise(Card(4, kHero));
  Events().nextCardCreated.Raise(Card(6, kSpell));
  // Card 7 takes the slot that card 4 left before card 6 can be filled in, so card 6 finds the
  // hand full.
  Events().cardCreated.Raise(Card(7, kHero));
  errors.clear();
  Events().cardFilled.Raise(Card(6, kSpell));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no empty slot"), std::string::npos) << errors[0];
  EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 3, 7}));
  EXPECT_EQ(NextSlot().Card(), nullptr);
}

TEST_F(HandEventTest, OtherPlayersAndUnknownCardsAreIgnored) {
  Deal({Card(1, kHero), Card(2, kHero), Card(3, kHero), Card(4, kHero)});
  Events().cardCreated.Raise(Card(5, kHero));  // no free slot
  // Ids 1 and 2 are in the shown hand too, so only the player number keeps these events out.
  Events().cardCreated.Raise(Card(1, kHero, 0, 1));
  Events().nextCardCreated.Raise(Card(6, kHero, 0, 1));
  Events().cardUsed.Raise(Card(2, kHero, 0, 1));
  // Using a card that no slot holds passes without an error, unlike filling or merging one that is
  // not there.
  Events().cardUsed.Raise(Card(42, kHero));
  Events().cardUseFailed.Raise({1, CardUseFailReason::NotEnoughEnergy});
  Frames();
  EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(NextSlot().Card(), nullptr);
  EXPECT_EQ(controls->LiveCards().size(), 4u);
  EXPECT_TRUE(Toasts().empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(HandEventTest, RefusalsShowTheirToast) {
  struct Case {
    int reason;
    const char* key;
  } cases[] = {{0, "ALERTER_ENERGY_NOT_ENOUGH"}, {1, "ALERTER_OVER_MAX_HERO"}, {5, nullptr}};
  for (const Case& c : cases) {
    // Toasts of earlier cases may still be showing or queued, so each case is measured against the
    // count just before it.
    const std::size_t before = Toasts().size();
    Events().cardUseFailed.Raise({0, static_cast<CardUseFailReason>(c.reason)});
    const std::vector<std::string> toasts = Toasts();
    // Reason 5 has no text of its own, so it must add no toast.
    if (c.key == nullptr) {
      EXPECT_EQ(toasts.size(), before);
    } else {
      ASSERT_EQ(toasts.size(), before + 1) << c.key;
      EXPECT_EQ(toasts.back(), Text(c.key));
    }
    Seconds(1.0);
  }
}

TEST_F(HandEventTest, ViewChangeReturnsEveryCardAtOnceAndHidesTheHand) {
  Deal({Card(1, kHero), Card(2, kHero)}, Card(3, kHero));
  // Kept from before the event, because the slot lets go of the card as soon as it is used.
  UICard* flying = CurrentSlot(0).Card();
  Events().cardUsed.Raise(Card(1, kHero));
  Seconds(0.1);
  ASSERT_TRUE(flying->GetGameObject().ActiveSelf());

  Events().viewChanged.Raise({ViewType::Battle, ViewType::Main, 0.0f});
  EXPECT_TRUE(controls->LiveCards().empty());
  EXPECT_FALSE(flying->GetGameObject().ActiveSelf());
  // The card in flight, the other card of the hand and the waiting one make 3.
  EXPECT_EQ(controls->cardPool->PooledCount(), 3u);
  EXPECT_FALSE(controls->GetGameObject().ActiveSelf());
  EXPECT_EQ(ShownIds(), (std::vector<int>{0, 0, 0, 0}));

  // The flight's end no longer touches the card, which a new battle may be showing by then.
  ShowBattleView();
  EXPECT_TRUE(controls->GetGameObject().ActiveSelf());
  Deal({Card(8, kHero)});
  UICard* again = CurrentSlot(0).Card();
  // With the second inside Deal this makes two seconds, so anything left of the first flight would
  // have shown on a reused view by now.
  Seconds(1.0);
  EXPECT_TRUE(again->GetGameObject().ActiveSelf());
  EXPECT_EQ(again->Slot(), &CurrentSlot(0));
}

}  // namespace
}  // namespace hand_test
