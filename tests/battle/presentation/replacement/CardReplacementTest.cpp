#include <gtest/gtest.h>

#include <algorithm>

#include "../hand/HandFixture.h"
#include "battle/presentation/replacement/UIBattleCardReplaceButton.h"
#include "battle/presentation/replacement/UIBattleReplaceCardPopup.h"
#include "battle/simulation/components/DeckBufferElement.h"
#include "platform/ui/RectTransform.h"

namespace hand_test {
namespace {

class CardReplacementTest : public HandTest {
 protected:
  UIBattleCardReplaceButton& MakeButton() {
    eng::GameObject& object = eng::UIBuilder::CreateRect("Replace", *controls->GetTransform().Parent()).GetGameObject();
    UIBattleCardReplaceButton& button = object.AddComponent<UIBattleCardReplaceButton>();
    button.cooldownText = eng::UIBuilder::CreateText("Seconds", object.GetTransform(), {}, {100.0f, 60.0f}, "", 30.0f);
    button.cooldownStateObj = eng::UIBuilder::CreateRect("Cooldown", object.GetTransform()).GetGameObject();
    button.notAvailableStateObj = eng::UIBuilder::CreateRect("Spent", object.GetTransform()).GetGameObject();
    button.SetContext(context.get());
    return button;
  }

  PlayerComponent Player() { return ECSExtensions::FindPlayer(World(), 0); }
  std::vector<DeckBufferElement> Deck() {
    std::vector<DeckBufferElement> deck;
    for (const DeckBufferElement& e : World().GetBuffer<DeckBufferElement>(Player().entity)) deck.push_back(e);
    return deck;
  }
  // A hero of the balance data that the harness decks lack.
  int HeroOutsideTheDeck() {
    const std::vector<DeckBufferElement> deck = Deck();
    for (const CardData& card : balance->cards) {
      const bool inDeck = std::any_of(deck.begin(), deck.end(), [&](const DeckBufferElement& e) { return e.type == card.type; });
      if (card.category == CardCategory::Hero && !inDeck) return card.type;
    }
    throw std::logic_error("every hero is in the deck");
  }
};

TEST_F(CardReplacementTest, ButtonWaitsForTheLongerOfBothTimesAndEndsWithTheLastSwap) {
  StartBattle("Practice", false);
  UIBattleCardReplaceButton& button = MakeButton();
  const CommonBalanceData& common = balance->common;
  ASSERT_EQ(common.maxReplaceCard, 1);
  ASSERT_GT(common.cardReplaceDelay, common.cardReplaceAvailableTime);
  const int tps = common.tickPerSecond;
  const int delayTicks = context->TimeToTick(common.cardReplaceDelay);

  struct Case {
    int tick;
    bool cooldown;
    std::string seconds;
  } cases[] = {
      {0, true, std::to_string(context->TickToTime(delayTicks))},  // the delay counts from tick 0 too
      {delayTicks - tps - tps / 2, true, "2"},                   // a second begun counts whole
      {delayTicks, false, ""},
  };
  for (const Case& c : cases) {
    GetBattle().SetTick(c.tick);
    Frames();
    EXPECT_EQ(button.cooldownStateObj->ActiveSelf(), c.cooldown) << c.tick;
    EXPECT_FALSE(button.notAvailableStateObj->ActiveSelf()) << c.tick;
    if (c.cooldown) {
      EXPECT_EQ(button.cooldownText->GetText(), c.seconds) << c.tick;
    }
  }

  GetBattle().SetTick(0);
  button.OnClick();
  GetBattle().IncReplaceCardCount();
  GetBattle().SetTick(delayTicks * 3);
  Frames();
  EXPECT_TRUE(button.notAvailableStateObj->ActiveSelf());
  EXPECT_FALSE(button.cooldownStateObj->ActiveSelf());
  button.OnClick();
  const std::vector<std::string> toasts = Toasts();
  EXPECT_EQ(toasts, (std::vector<std::string>{
                        Localization::Current().GetFormat(UIBattleCardReplaceButton::NotYetKey, context->TickToTime(delayTicks)),
                        Text(UIBattleCardReplaceButton::CountNotEnoughKey)}));
}

TEST_F(CardReplacementTest, SwapRewritesDeckHandAndNextCardKeepingTheIds) {
  StartBattle("Practice");
  FramesUntil([&] { return !BufferIds<CurrentCardBufferElement>(0).empty() && !BufferIds<NextCardBufferElement>(0).empty(); });
  const BattleCard held = World().GetBuffer<CurrentCardBufferElement>(Player().entity)[0].card;
  const Core::Card out{"out-id", "", held.type, held.level, 0};
  const Core::Card in{"in-id", "", HeroOutsideTheDeck(), 7, 0};
  const std::vector<DeckBufferElement> before = Deck();
  GetBattle().SetTick(GetBattle().Tick());

  ASSERT_TRUE(UIBattleReplaceCardPopup::Apply(*context, 0, out, in));
  EXPECT_EQ(GetBattle().ReplaceCardCount(), 1);
  EXPECT_EQ(GetBattle().LastReplaceCardTick(), GetBattle().Tick());
  EXPECT_EQ(GetBattle().UseCards(), (std::vector<int>{out.type, in.type}));
  const std::vector<DeckBufferElement> after = Deck();
  ASSERT_EQ(after.size(), before.size());
  bool swapped = false;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (!swapped && before[i].type == out.type) {
      EXPECT_EQ(after[i].type, in.type);
      EXPECT_EQ(after[i].level, 7);
      EXPECT_EQ(after[i].isSpell, before[i].isSpell);
      swapped = true;
    } else {
      EXPECT_EQ(after[i].type, before[i].type) << "only the first entry of that type changes";
    }
  }
  EXPECT_TRUE(swapped);
  const BattleCard now = World().GetBuffer<CurrentCardBufferElement>(Player().entity)[0].card;
  EXPECT_EQ(now, (BattleCard{held.playerNo, held.id, in.type, 7, held.stack}));
  for (const NextCardBufferElement& next : World().GetBuffer<NextCardBufferElement>(Player().entity)) EXPECT_NE(next.card.type, out.type);

  EXPECT_FALSE(UIBattleReplaceCardPopup::Apply(*context, 7, out, in)) << "no such player: nothing written";
  EXPECT_EQ(GetBattle().ReplaceCardCount(), 1);
}

TEST_F(CardReplacementTest, SuccessRedrawsTheHandCardAndPlayingItSendsTheNewCard) {
  StartBattle("Practice");
  FramesUntil([&] { return CurrentSlot(0).Card() != nullptr && GetBattle().GetPlayerEnergy(0) >= 10; });
  UICard& card = *CurrentSlot(0).Card();
  const BattleCard held = card.GetCard();
  const Core::Card out{"out-id", "", held.type, held.level, 0};
  const Core::Card in{"in-id", "", HeroOutsideTheDeck(), 3, 0};
  int raised = 0;
  EventSubscription heard = Events().cardReplaced.Subscribe([&](const CardReplaceEventData& data) {
    ++raised;
    EXPECT_EQ(data.outCard, out.type);
    EXPECT_EQ(data.inCard, in.type);
  });

  UIBattleReplaceCardPopup& popup = eng::GameObject::Create("Popup").AddComponent<UIBattleReplaceCardPopup>();
  popup.SetContext(context.get());
  popup.OnReplaceCardSuccess(0, out, in);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(popup.IsClosed());
  EXPECT_EQ(Toasts(), (std::vector<std::string>{Text(UIBattleReplaceCardPopup::ReplacedKey)}));
  ASSERT_EQ(CurrentSlot(0).Card(), &card);
  EXPECT_EQ(card.GetCard().id, held.id);
  EXPECT_EQ(card.GetCard().type, in.type) << "the hand shows the in card";
  EXPECT_EQ(card.GetCard().level, 3);

  Tap(card);
  ASSERT_FALSE(GetBattle().CommandQueue().empty());
  EXPECT_EQ(GetBattle().CommandQueue().back().type, in.type);
  EXPECT_EQ(GetBattle().CommandQueue().back().level, 3);
}

}  // namespace
}  // namespace hand_test
