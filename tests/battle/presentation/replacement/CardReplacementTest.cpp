/*
 * Covers the swapping of a deck card during battle: the button with its cooldown, the rewriting of
 * deck, hand and next card, and the popup that offers the choice. The tests enter at different
 * depths: Apply is called directly for the data, the success handler for the toast, event and hand
 * redraw, and Show for the lists. The simulation's buffers hold the deck and hand, while the
 * battle keeps the swap count, the tick of the last swap and the card types already used. The
 * popup test also needs a bound session, since that holds the player's collection.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../hand/HandFixture.h"
#include "battle/presentation/replacement/UIBattleCardReplaceButton.h"
#include "app/ui/UIPopupManager.h"
#include "battle/presentation/replacement/UIBattleReplaceCardPopup.h"
#include "battle/presentation/replacement/UIReplaceCardList.h"
#include "foundation/singletons/TransformExtensions.h"
#include "net/Session.h"
#include "protocol.pb.h"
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
    // The context comes last, once the text and both state objects are assigned.
    button.SetContext(context.get());
    return button;
  }

  PlayerComponent Player() { return ECSExtensions::FindPlayer(World(), 0); }
  // Returns a copy, so a deck read before a swap can still be compared after Apply has rewritten
  // the buffer.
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
  // These two checks pin down what the cases rely on: a single swap uses up the allowance, and the
  // delay is the longer time and so decides when the cooldown ends.
  ASSERT_EQ(common.maxReplaceCard, 1);
  ASSERT_GT(common.cardReplaceDelay, common.cardReplaceAvailableTime);
  const int tps = common.tickPerSecond;
  const int delayTicks = context->TimeToTick(common.cardReplaceDelay);

  // The middle row leaves one and a half seconds of the delay, tps + tps / 2 ticks, which rounds
  // up to 2. In the last row the tick equals the delay, and the cooldown is already over.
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

  // Back at tick 0 the click falls into the cooldown and earns the first toast, with the full
  // delay in its text.
  GetBattle().SetTick(0);
  button.OnClick();
  GetBattle().IncReplaceCardCount();
  // Far past the delay, so only the used-up count can still block the button, and the second click
  // gets the other toast.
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
  // The cards are dealt over some frames; waiting for both buffers makes the read of element 0
  // below valid.
  FramesUntil([&] { return !BufferIds<CurrentCardBufferElement>(0).empty() && !BufferIds<NextCardBufferElement>(0).empty(); });
  const BattleCard held = World().GetBuffer<CurrentCardBufferElement>(Player().entity)[0].card;
  const Core::Card out{"out-id", "", held.type, held.level, 0};
  const Core::Card in{"in-id", "", HeroOutsideTheDeck(), 7, 0};
  const std::vector<DeckBufferElement> before = Deck();
  GetBattle().SetTick(GetBattle().Tick());

  // Apply changes battle and world without a popup. The swap must also be counted, stamped with
  // the current tick, and both card types noted as used, the outgoing one first.
  ASSERT_TRUE(UIBattleReplaceCardPopup::Apply(*context, 0, out, in));
  EXPECT_EQ(GetBattle().ReplaceCardCount(), 1);
  EXPECT_EQ(GetBattle().LastReplaceCardTick(), GetBattle().Tick());
  EXPECT_EQ(GetBattle().UseCards(), (std::vector<int>{out.type, in.type}));
  const std::vector<DeckBufferElement> after = Deck();
  ASSERT_EQ(after.size(), before.size());
  bool swapped = false;
  for (std::size_t i = 0; i < after.size(); ++i) {
    // Only the first entry of the outgoing type may change. The flag sends a later entry of the
    // same type to the other branch, which expects it untouched.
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
  // The hand card takes only type and level from the incoming card. Player, stack and id stay, and
  // the id is the one dealt in battle, not "in-id".
  EXPECT_EQ(now, (BattleCard{held.playerNo, held.id, in.type, 7, held.stack}));
  for (const NextCardBufferElement& next : World().GetBuffer<NextCardBufferElement>(Player().entity)) EXPECT_NE(next.card.type, out.type);

  // No player has number 7, so Apply must fail, and the count stays at 1.
  EXPECT_FALSE(UIBattleReplaceCardPopup::Apply(*context, 7, out, in)) << "no such player: nothing written";
  EXPECT_EQ(GetBattle().ReplaceCardCount(), 1);
}

TEST_F(CardReplacementTest, SuccessRedrawsTheHandCardAndPlayingItSendsTheNewCard) {
  StartBattle("Practice");
  // Waits for 10 energy, the maximum, as well as for the card, so that the tap at the end does not
  // fail for lack of energy.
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

  // Built on a bare object with its success handler called by hand, so the test needs no server
  // reply.
  UIBattleReplaceCardPopup& popup = eng::GameObject::Create("Popup").AddComponent<UIBattleReplaceCardPopup>();
  popup.SetContext(context.get());
  popup.OnReplaceCardSuccess(0, out, in);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(popup.IsClosed());
  EXPECT_EQ(Toasts(), (std::vector<std::string>{Text(UIBattleReplaceCardPopup::ReplacedKey)}));
  // Compares addresses: the card in the slot is the same object, redrawn in place. That keeps the
  // reference valid for the tap below.
  ASSERT_EQ(CurrentSlot(0).Card(), &card);
  EXPECT_EQ(card.GetCard().id, held.id);
  EXPECT_EQ(card.GetCard().type, in.type) << "the hand shows the in card";
  EXPECT_EQ(card.GetCard().level, 3);

  Tap(card);
  ASSERT_FALSE(GetBattle().CommandQueue().empty());
  // The queued command must carry the new type and level, which shows that the swap reached more
  // than the picture.
  EXPECT_EQ(GetBattle().CommandQueue().back().type, in.type);
  EXPECT_EQ(GetBattle().CommandQueue().back().level, 3);
}

TEST_F(CardReplacementTest, PopupOffersTheDeckHeroesAndTheRestOfTheCollectionMarkingSwappedCards) {
  Session::RegisterDataAsset();
  Protocol::LoginRes login;
  auto& data = *login.mutable_logindata();
  data.mutable_user()->set_id("red");
  // Calling a mutable_ accessor is enough to make the sub-message present in the login, even with
  // no field set.
  data.mutable_totalrecord();
  data.mutable_dailyrecord();
  std::vector<Core::Card> owned;
  for (const CardData& card : balance->cards) {
    if (card.category != CardCategory::Hero) continue;
    // Levels run from 1 to 3 by card type, for example 1 + 1003 % 3 = 2, so the sort check below
    // meets more than one level.
    owned.push_back({"c" + std::to_string(card.type), "", card.type, 1 + card.type % 3, 0});
    auto& record = *data.add_cards();
    record.set_id(owned.back()._id);
    record.set_type(card.type);
    record.set_level(owned.back().level);
  }
  Session::Instance()->Bind(login);
  eng::GameObject::Create("Popups").AddComponent<UIPopupManager>().Initialize();
  StartBattle("Practice", false);
  std::vector<int> deckHeroes;
  for (const DeckBufferElement& e : Deck()) {
    if (!e.isSpell) deckHeroes.push_back(e.type);
  }
  const int swapped = HeroOutsideTheDeck();
  // Marks two cards as already swapped, one from the deck and one from the collection.
  GetBattle().UseCards() = {deckHeroes.front(), swapped};

  UIBattleReplaceCardPopup& popup = UIBattleReplaceCardPopup::Show(context.get());
  EXPECT_EQ(&UIBattleReplaceCardPopup::Show(context.get()), &popup) << "one open popup at most";
  EXPECT_EQ(popup.replaceCountText->GetText(), "1/1");
  std::vector<int> shownDeck;
  for (const UIReplaceCardItem* item : popup.deck->Items()) shownDeck.push_back(item->Card().type);
  EXPECT_EQ(shownDeck, deckHeroes);

  std::vector<Core::Card> collection;
  for (UIReplaceCardItem* item : popup.cardList->Items()) {
    collection.push_back(item->Card());
    EXPECT_EQ(std::count(deckHeroes.begin(), deckHeroes.end(), item->Card().type), 0) << "deck cards stay out of the collection";
    const eng::Transform* out = TransformExtensions::FindChildRecursive(item->GetTransform(), UIReplaceCardItem::OutMarkName);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetGameObject().ActiveSelf(), item->Card().type == swapped) << item->Card().type;
  }
  // The player owns every hero of the balance data, so the collection must be exactly that list
  // less the heroes in the deck.
  EXPECT_EQ(collection.size(), owned.size() - deckHeroes.size());
  EXPECT_TRUE(std::is_sorted(collection.begin(), collection.end(), &UIReplaceCardList::Before));

  UIReplaceCardItem* used = popup.cardList->Find([&](const UIReplaceCardItem& item) { return item.Card().type == swapped; });
  ASSERT_NE(used, nullptr);
  eng::PointerEventData tap;
  used->OnPointerClick(tap);
  EXPECT_EQ(popup.cardList->SelectedItem(), nullptr) << "a card swapped before can't be chosen again";
  EXPECT_EQ(Toasts(), (std::vector<std::string>{Text(UIBattleReplaceCardPopup::AlreadyUsedKey)}));
  // This deck card was marked as used too, yet it can be selected: the refusal above applies to
  // the collection.
  popup.deck->Items().front()->OnPointerClick(tap);
  EXPECT_TRUE(popup.deck->Items().front()->IsSelected());
  EXPECT_FALSE(popup.IsClosed()) << "one list's choice alone asks nothing";
}

}  // namespace
}  // namespace hand_test
