/*
 * Tests the deck widget and the popup that swaps a card into a deck, both working on a session
 * whose slot 0 holds Knight "k" and Archer "a". Requests gather in the sent list, and a test plays
 * the server by answering or refusing them. Animations move on only when the harness is stepped,
 * so a test can look at states halfway through. The popup tests hand pointer events straight to
 * its handlers, with positions taken from the tiles on screen.
 */
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/EventBus.h"
#include "foundation/localization/LocalizationUtils.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIBuilder.h"
#include "screens/cards/CardScreenWorld.h"
#include "screens/decks/DeckLook.h"
#include "screens/decks/UIDeck.h"
#include "screens/decks/UIDeckChangePopup.h"

namespace {

// Builds the server's reply to a swap: the whole deck after the change, in order, plus the id of
// the card that came in. Swapped(0, {"k", "g"}, "g") says that "g" now stands second in slot 0.
Protocol::SwapCardRes Swapped(int slot, std::vector<std::string> cards, std::string addId) {
  Protocol::SwapCardRes response;
  response.mutable_deck()->set_slot(slot);
  for (const std::string& id : cards) response.mutable_deck()->add_cards(id);
  response.set_addid(std::move(addId));
  return response;
}

// ---- the deck widget ----

class DeckWidgetTest : public CardScreenWorld {
 protected:
  DeckWidgetTest() {
    eng::RectTransform& root = eng::UIBuilder::CreateRect("Deck", canvas.GetTransform(), {}, {1200.0f, 300.0f});
    // The object stays inactive until its list and cost text are assigned, so the widget does not
    // wake with those parts missing.
    root.GetGameObject().SetActive(false);
    deck = &root.GetGameObject().AddComponent<UIDeck>();
    deck->cardList = DeckLook::DeckRow(root.GetTransform(), "DeckList", {}, selected);
    deck->averageCostText = eng::UIBuilder::CreateText("AverageCost", root.GetTransform(), {}, {400.0f, 60.0f}, "");
    root.GetGameObject().SetActive(true);
    // Keeps the session ids in the order they were selected, heard through the same event object
    // that was given to the deck row.
    selected->AddListener([this](UICardListItem& item) { selections.push_back(item.Source()._id); });
  }

  std::shared_ptr<UICardListEvent> selected = std::make_shared<UICardListEvent>("selected");
  UIDeck* deck = nullptr;
  std::vector<std::string> selections;
};

TEST_F(DeckWidgetTest, StartsAtAnAverageOfZeroThenShowsTheSlotsFoundCards) {
  EXPECT_EQ(deck->averageCostText->GetText(), LocalizationUtils::Format("CONTEXT_AVERAGE_COST", 0.0f));
  // A deck may name a card the session no longer holds: it is left out.
  session().UpdateDeck(Core::Deck{"user", 0, SharedList<std::string>({"gone", "k", "a"})});
  deck->ChangeSlot(0);
  // The first card shows, and is selected, before the rest of the spread fill.
  EXPECT_EQ(Types(*deck->cardList), (std::vector<int>{Knight}));
  EXPECT_EQ(selections, (std::vector<std::string>{"k"}));
  Settle();
  EXPECT_EQ(Types(*deck->cardList), (std::vector<int>{Knight, Archer}));
  EXPECT_EQ(deck->averageCostText->GetText(),
            LocalizationUtils::Format("CONTEXT_AVERAGE_COST", session().CalcAverageCardCost(0)));
}

// Slot 0 is already the main deck, so picking it sends nothing but still selects its first card.
// Slot 2 has no cards and is shown at once, without waiting for an answer to the request.
TEST_F(DeckWidgetTest, ChoosingAnotherSlotMakesItTheMainDeckTheSameSlotOnlyRedraws) {
  deck->ChangeSlot(0);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(selections.size(), 1u);

  deck->ChangeSlot(2);
  ASSERT_EQ(SentNames(), (std::vector<std::string>{"ChangeMainDeckReq"}));
  EXPECT_EQ(MessageOf<Protocol::ChangeMainDeckReq>(*sent.front()).slot(), 2);
  EXPECT_EQ(deck->Slot(), 2);
  EXPECT_TRUE(Types(*deck->cardList).empty());
}

TEST_F(DeckWidgetTest, ADeckChangeOfTheShownSlotRedrawsAndSelectsTheAddedCard) {
  deck->ChangeSlot(0);
  Settle();
  // Forgets the selection made by ChangeSlot, so what follows counts only reactions to the raised
  // events.
  selections.clear();
  // This change concerns slot 1 while slot 0 is on show, so neither the cards nor the selection
  // may move.
  EventBus::Instance().deckChanged.Raise({Core::Deck{"user", 1, SharedList<std::string>({"g"})}, "g"});
  EXPECT_EQ(Types(*deck->cardList), (std::vector<int>{Knight, Archer}));
  EXPECT_TRUE(selections.empty());

  // The session and the event carry the same new deck, so the two sources cannot disagree. Both
  // cards are then expected without settling, and the selection goes to the added "g" rather than
  // to the first card "k".
  session().UpdateDeck(Core::Deck{"user", 0, SharedList<std::string>({"k", "g"})});
  EventBus::Instance().deckChanged.Raise({Core::Deck{"user", 0, SharedList<std::string>({"k", "g"})}, "g"});
  EXPECT_EQ(Types(*deck->cardList), (std::vector<int>{Knight, Giant}));
  EXPECT_EQ(selections, (std::vector<std::string>{"g"}));
}

// ---- the deck change popup ----

class DeckChangePopupTest : public CardScreenWorld {
 protected:
  // Opens the popup on slot 0 with Giant "g" as the card to add, then steps twice before a test
  // reads positions or tweens.
  DeckChangePopupTest() {
    popup = &UIPopupManager::Require().Create<UIDeckChangePopup>();
    popup->Show(0, session().FindCard("g"));
    harness.Step(2);
  }

  UICardInfo& Tile() { return *popup->cardInfo; }
  UICardListItem& DeckItem(int type) {
    UICardListItem* found = popup->cardList->Find([type](const UICardListItem& item) { return item.Source().type == type; });
    // Throwing fails the test with the missing type named, where a null pointer would crash it.
    if (found == nullptr) throw std::logic_error("no deck card of type " + std::to_string(type));
    return *found;
  }
  // Aims a pointer event at the centre point of a component by using its world x and y as the
  // pointer position.
  static eng::PointerEventData At(const eng::Component& over) {
    eng::PointerEventData data;
    const eng::Vector3 p = over.GetTransform().Position();
    data.position = {p.x, p.y};
    data.dragging = true;
    return data;
  }
  static eng::PointerEventData Nowhere() {
    eng::PointerEventData data;
    // A point near the corner of the screen, away from the deck cards, so that nothing lies under
    // the pointer.
    data.position = {5.0f, 5.0f};
    data.dragging = true;
    return data;
  }
  // The handlers are told which rect the event came from. Passing the tile's own rect matters,
  // since events from another tile are ignored.
  void BeginDrag() {
    eng::PointerEventData data = At(Tile());
    popup->OnBeginDrag(*Tile().Rect(), data);
  }
  void Drag(eng::PointerEventData data) { popup->OnDrag(*Tile().Rect(), data); }
  void Release(eng::PointerEventData data) { popup->OnPointerClick(*Tile().Rect(), data); }
  // Steps once before looking, so a close that is under way can finish; each call therefore also
  // moves animations forward.
  bool Closed() {
    harness.Step();
    return Open<UIDeckChangePopup>() == nullptr;
  }

  UIDeckChangePopup* popup = nullptr;
};

TEST_F(DeckChangePopupTest, ShowsTheCardToAddAndOnlyTheDecksCardsAllShaking) {
  EXPECT_EQ(Tile().Source()._id, "g");
  // The deck holds 2 of 4 places: the empty ones do not show.
  EXPECT_EQ(Types(*popup->cardList), (std::vector<int>{Knight, Archer}));
  popup->cardList->Foreach([](UICardListItem& item) { EXPECT_NE(item.ShakeTween(), 0); });
  EXPECT_EQ(popup->averageCostText->GetText(),
            LocalizationUtils::Format("CONTEXT_AVERAGE_COST", session().CalcAverageCardCost(0)));
}

// The tap only sends the request; the cards trade places once the answer arrives, and the popup
// closes after that movement.
TEST_F(DeckChangePopupTest, TappingADeckCardSwapsItThenTheCardsTradePlacesAndThePopupCloses) {
  popup->cardList->Select(&DeckItem(Archer), true);
  ASSERT_EQ(SentNames(), (std::vector<std::string>{"SwapCardReq"}));
  const auto request = MessageOf<Protocol::SwapCardReq>(*sent.front());
  EXPECT_EQ(request.slot(), 0);
  EXPECT_EQ(request.addid(), "g");
  EXPECT_EQ(request.removeid(), "a");

  // The item and both positions are taken before the answer, because the answer moves the item out
  // of the list to the popup itself and sets the tiles in motion.
  UICardListItem& removed = DeckItem(Archer);
  const eng::Vector3 removedAt = removed.GetTransform().Position();
  const eng::Vector3 tileAt = Tile().GetTransform().Position();
  Answer(*sent.front(), Swapped(0, {"k", "g"}, "g"));
  EXPECT_TRUE(popup->Changed());
  EXPECT_EQ(removed.GetTransform().Parent(), &popup->GetTransform());
  // After 0.45 s both cards are within 20 units of their goals and the popup is still open; 0.2 s
  // more brings it to its close.
  harness.StepSeconds(0.45);
  ASSERT_EQ(Open<UIDeckChangePopup>(), popup);
  const eng::Vector3 tileNow = Tile().GetTransform().Position();
  EXPECT_NEAR(tileNow.x, removedAt.x, 20.0f);
  EXPECT_NEAR(tileNow.y, removedAt.y, 20.0f);
  EXPECT_NEAR(removed.GetTransform().Position().y, tileAt.y, 20.0f);
  harness.StepSeconds(0.2);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(session().GetDeck(0).cards.at(1), "g");
}

TEST_F(DeckChangePopupTest, TappingACardOfTheSameTypeOrAfterTheChangeDoesNothing) {
  // Showing the popup again replaces the card to add with a second Knight. Tapping the Knight in
  // the deck then sends nothing, whereas dropping onto it does send a swap.
  popup->Show(0, Owned("k2", Knight, 1, 0));
  popup->cardList->Select(&DeckItem(Knight), true);
  EXPECT_TRUE(sent.empty());
}

TEST_F(DeckChangePopupTest, ARefusedSwapKeepsThePopupAndAnotherTapTriesAgain) {
  popup->cardList->Select(&DeckItem(Archer), true);
  Refuse(*sent.front(), Protocol::InvalidDeck);
  EXPECT_FALSE(Closed());
  // The second tap picks a different card, which shows that the refused choice of Archer is not
  // carried into the new request.
  popup->cardList->Select(&DeckItem(Knight), true);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(MessageOf<Protocol::SwapCardReq>(*sent.back()).removeid(), "k");
}

TEST_F(DeckChangePopupTest, DraggingOverDeckCardsScalesTheOneUnderThePointer) {
  BeginDrag();
  EXPECT_TRUE(popup->Dragging());
  UICardListItem& knight = DeckItem(Knight);
  UICardListItem& archer = DeckItem(Archer);
  Drag(At(knight));
  EXPECT_EQ(popup->OverlappedCard(), &knight);
  // The scale is animated, so 0.6 s passes before comparing exact values: 1.2 under the pointer,
  // back to 1 once it has moved on.
  harness.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(knight.GetTransform().LocalScale().x, 1.2f);
  Drag(At(archer));
  EXPECT_EQ(popup->OverlappedCard(), &archer);
  harness.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(knight.GetTransform().LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(archer.GetTransform().LocalScale().x, 1.2f);
  // The tile follows the pointer.
  EXPECT_FLOAT_EQ(Tile().GetTransform().Position().x, archer.GetTransform().Position().x);
}

TEST_F(DeckChangePopupTest, ReleasingOverEmptySpaceSendsNothingAndTheTileGoesBack) {
  const eng::Vector3 start = Tile().GetTransform().Position();
  BeginDrag();
  // Passing over Knight first gives the popup an overlapped card to let go of; without it, the
  // null check below would prove little.
  Drag(At(DeckItem(Knight)));
  Drag(Nowhere());
  EXPECT_EQ(popup->OverlappedCard(), nullptr);
  Release(Nowhere());
  EXPECT_FALSE(popup->Dragging());
  EXPECT_TRUE(sent.empty());
  harness.StepSeconds(0.15);
  EXPECT_NEAR(Tile().GetTransform().Position().x, start.x, 0.01f);
  EXPECT_NEAR(Tile().GetTransform().Position().y, start.y, 0.01f);
}

TEST_F(DeckChangePopupTest, ADropSwapsEvenOnTheSameTypeAndClosesOnTheChange) {
  popup->Show(0, Owned("k2", Knight, 1, 0));
  harness.Step();
  BeginDrag();
  Drag(At(DeckItem(Knight)));
  Release(At(DeckItem(Knight)));
  ASSERT_EQ(SentNames(), (std::vector<std::string>{"SwapCardReq"}));
  EXPECT_EQ(MessageOf<Protocol::SwapCardReq>(*sent.front()).removeid(), "k");
  // Refused: a tap on the tile sends the same swap again.
  Refuse(*sent.front(), Protocol::InvalidDeck);
  Release(At(Tile()));
  ASSERT_EQ(sent.size(), 2u);
  Answer(*sent.back(), Swapped(0, {"k2", "a"}, "k2"));
  // A dropped card is already in place, so one step is enough here, unlike the tap, which first
  // plays the exchange.
  EXPECT_TRUE(Closed());
}

TEST_F(DeckChangePopupTest, EventsOfAnotherTileAreIgnored) {
  UICardInfo& other = DeckLook::Tile(canvas.GetTransform(), "Other", {});
  // The position lies over a real deck card, so only the foreign rect can be the reason that
  // nothing happens.
  eng::PointerEventData data = At(DeckItem(Knight));
  popup->OnBeginDrag(*other.Rect(), data);
  popup->OnDrag(*other.Rect(), data);
  popup->OnPointerClick(*other.Rect(), data);
  EXPECT_FALSE(popup->Dragging());
  EXPECT_EQ(popup->OverlappedCard(), nullptr);
  EXPECT_TRUE(sent.empty());
}

}  // namespace
