/*
 * Tests the popup where a player marks preferred cards, limited per tier. Cards are picked from
 * two collections, the owned ones and those reachable but not owned, and each pick also appears in
 * the row of its tier. The popup edits its own list while open and sends that list when it closes.
 * League tier and balance limits are set before opening, and the lists fill over time, so the
 * tests settle before reading them.
 */
#include <string>
#include <vector>

#include "screens/cards/CardScreenWorld.h"
#include "screens/decks/UISetPreferredCardsPopup.h"

namespace {

// The player prefers Archer (tier 2), owns Archer, Rogue (tier 2) and Giant (tier 3), and has not
// reached Dragon's (tier 4) league yet; two preferred cards are allowed per tier.
class PreferredCardsPopupTest : public CardScreenWorld {
 protected:
  // Settles after opening so that the lists are filled; a test must change the session or balance
  // before calling this.
  UISetPreferredCardsPopup& Show() {
    UISetPreferredCardsPopup& popup = UISetPreferredCardsPopup::Show();
    Settle();
    return popup;
  }
  static UICardListItem& ItemOf(UICardList& list, int type) {
    UICardListItem* found = list.Find([type](const UICardListItem& item) { return item.Source().type == type; });
    if (found == nullptr) throw std::logic_error("no item of type " + std::to_string(type));
    return *found;
  }
  static std::vector<int> SelectedTypes(const UICardList& list) {
    std::vector<int> types;
    for (const UICardListItem* item : list.SelectedItems()) types.push_back(item->Source().type);
    return types;
  }
  // Looks the item up afresh on each tap, so no item is held across a redraw. On a collection card
  // that is already chosen, a tap takes the choice back.
  static void Tap(UICardList& list, int type) { list.Select(&ItemOf(list, type), true); }
};

TEST_F(PreferredCardsPopupTest, OpensOnTheSessionsChoiceAndSendsTheListOnEveryClose) {
  UISetPreferredCardsPopup& popup = Show();
  EXPECT_EQ(popup.PreferredCards(), (std::vector<int>{Archer}));
  // Four of the five balance cards are owned. Knight, of tier 1, is counted here but is not
  // offered in the collection below.
  EXPECT_EQ(popup.ownedCardText->GetText(), "4/5");
  EXPECT_EQ(Types(*popup.preferredT2Cards), (std::vector<int>{Archer}));
  EXPECT_EQ(popup.preferredT2Cards->Items().front()->Source()._id, "a");
  EXPECT_TRUE(Types(*popup.preferredT3Cards).empty());
  // Descending order puts tier 3 first: Giant 301, then Rogue 202, then Archer 201.
  EXPECT_EQ(Types(*popup.ownedCardList), (std::vector<int>{Giant, Rogue, Archer}));
  EXPECT_EQ(SelectedTypes(*popup.ownedCardList), (std::vector<int>{Archer}));
  EXPECT_TRUE(Types(*popup.unlockedCardList).empty());
  EXPECT_EQ(popup.ownedCardList->GetSortOrder(), UICardList::SortOrder::Descend);

  // Nothing was edited, yet closing still sends the full list.
  popup.Close();
  ASSERT_EQ(SentNames(), (std::vector<std::string>{"SetPreferredCards"}));
  const auto request = MessageOf<Protocol::SetPreferredCardsReq>(*sent.front());
  EXPECT_EQ(std::vector<int>(request.cards().begin(), request.cards().end()), (std::vector<int>{Archer}));
  Protocol::SetPreferredCardsRes response;
  response.add_cards(Archer);
  Answer(*sent.front(), response);
  EXPECT_EQ(session().PreferredCards().Items(), (std::vector<int>{Archer}));
}

TEST_F(PreferredCardsPopupTest, ReachableCardsNotOwnedCanBeChosenToo) {
  // Dragon unlocks from league tier 3, so reaching exactly 3 is enough to offer it.
  session().SetHighestTier(3);
  UISetPreferredCardsPopup& popup = Show();
  EXPECT_EQ(Types(*popup.unlockedCardList), (std::vector<int>{Dragon}));
  Tap(*popup.unlockedCardList, Dragon);
  EXPECT_EQ(popup.PreferredCards(), (std::vector<int>{Archer, Dragon}));
  ASSERT_EQ(Types(*popup.preferredT4Cards), (std::vector<int>{Dragon}));
  // The row shows a card the player does not own, so its source has no id, only a type.
  EXPECT_TRUE(popup.preferredT4Cards->Items().front()->Source()._id.empty());
}

TEST_F(PreferredCardsPopupTest, ChoosingAndUnchoosingInTheCollectionEditsTheTierRow) {
  UISetPreferredCardsPopup& popup = Show();
  Tap(*popup.ownedCardList, Rogue);
  Tap(*popup.ownedCardList, Giant);
  // New choices are added at the end, so the order of tapping is kept, with the session's Archer
  // first.
  EXPECT_EQ(popup.PreferredCards(), (std::vector<int>{Archer, Rogue, Giant}));
  Settle();
  EXPECT_EQ(Types(*popup.preferredT2Cards), (std::vector<int>{Archer, Rogue}));
  EXPECT_EQ(Types(*popup.preferredT3Cards), (std::vector<int>{Giant}));

  Tap(*popup.ownedCardList, Archer);  // a second tap unchooses
  EXPECT_EQ(popup.PreferredCards(), (std::vector<int>{Rogue, Giant}));
  EXPECT_EQ(Types(*popup.preferredT2Cards), (std::vector<int>{Rogue}));
}

TEST_F(PreferredCardsPopupTest, AFullTierRefusesAnotherCardWhileOtherTiersStayOpen) {
  balance->common.maxPreferredCards = 1;
  // The lower limit has to be loaded before the popup opens. Archer alone then fills tier 2, so
  // Rogue is refused with a toast and stays unselected, while Giant is counted against tier 3 and
  // goes through.
  LoadBalance();
  UISetPreferredCardsPopup& popup = Show();
  Tap(*popup.ownedCardList, Rogue);
  EXPECT_EQ(Toasts().back(), Text("ALERTER_OVER_MAX_PREFERRED_CARDS"));
  EXPECT_EQ(SelectedTypes(*popup.ownedCardList), (std::vector<int>{Archer}));
  EXPECT_EQ(popup.PreferredCards(), (std::vector<int>{Archer}));
  Tap(*popup.ownedCardList, Giant);
  EXPECT_EQ(popup.PreferredCards(), (std::vector<int>{Archer, Giant}));
}

TEST_F(PreferredCardsPopupTest, TappingACardOfATierRowTakesItOutEverywhere) {
  UISetPreferredCardsPopup& popup = Show();
  // A tap in the tier row removes the choice, and the change must reach three places: the popup's
  // list, the selection mark in the collection and the row itself.
  Tap(*popup.preferredT2Cards, Archer);
  EXPECT_TRUE(popup.PreferredCards().empty());
  EXPECT_TRUE(SelectedTypes(*popup.ownedCardList).empty());
  EXPECT_TRUE(Types(*popup.preferredT2Cards).empty());
}

TEST_F(PreferredCardsPopupTest, SortFlipsTheCollection) {
  UISetPreferredCardsPopup& popup = Show();
  // One click reverses both collections, including the empty one, whose order is checked by its
  // setting; a second click restores the opening order.
  popup.OnClickSort();
  EXPECT_EQ(popup.CurrentSortOrder(), UICardList::SortOrder::Ascend);
  EXPECT_EQ(Types(*popup.ownedCardList), (std::vector<int>{Archer, Rogue, Giant}));
  EXPECT_EQ(popup.unlockedCardList->GetSortOrder(), UICardList::SortOrder::Ascend);
  popup.OnClickSort();
  EXPECT_EQ(popup.CurrentSortOrder(), UICardList::SortOrder::Descend);
}

}  // namespace
