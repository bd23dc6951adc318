/*
 * Drives the card screen and its detail panels as a player would and checks texts, lists, popups
 * and outgoing requests. The view fixture creates the screen, initializes it and calls Ready, with
 * a harness step after each of the two calls; a separate group of tests looks at the screen before
 * Ready. Requests wait in sent until a test answers or refuses them, and the result then comes
 * back to the screen through the session and the events. Lists may fill over time and tweens need
 * frames, so most checks follow a Settle or a timed step.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CardScreenWorld.h"
#include "app/startup/AppScenes.h"
#include "app/ui/ScreenLinks.h"
#include "app/views/ViewManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "net/GameClient.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIBuilder.h"
#include "screens/cards/CardView.h"
#include "screens/cards/UICardAbilityList.h"
#include "screens/cards/UICardDescription.h"
#include "screens/cards/UIHeroLevelUpPopup.h"
#include "screens/decks/UIDeckChangePopup.h"
#include "screens/decks/UISetPreferredCardsPopup.h"

namespace {

// The card screen as the main scene holds it: initialized, then arrived on screen.
class CardViewTest : public CardScreenWorld {
 protected:
  CardViewTest() : view(CardView::Create(canvas.GetTransform())) {
    // Initialize has to come before Ready. Between the two the screen shows its spinner and no
    // card; Ready does the first fill.
    view.Initialize();
    harness.Step();
    view.Ready();
    harness.Step();
  }

  UICardList& DeckList() { return *view.deck->cardList; }
  UICardListItem& ItemOf(UICardList& list, int type) {
    // Throws on a missing type, so a wrong setup names the type instead of failing later on a null
    // pointer.
    UICardListItem* found = list.Find([type](const UICardListItem& item) { return item.Source().type == type; });
    if (found == nullptr) throw std::logic_error("no item of type " + std::to_string(type));
    return *found;
  }
  // Passing true makes this a tap, which takes the same path as a player's choice.
  void Select(UICardList& list, int type) { list.Select(&ItemOf(list, type), true); }
  // Looks at the first object of the group and lets it stand for the rest, so the group must not
  // be empty.
  bool OwnedStateShown() const { return view.unlockedStateObj.front()->ActiveSelf(); }
  bool NotOwnedStateShown() const { return view.lockedStateObj.front()->ActiveSelf(); }
  eng::Color Colour(const Rgba& c) const { return {c.r, c.g, c.b, c.a}; }
  CardColorPalette::Data Palette(int tier) const { return view.colorPalette->Find(tier); }
  // Knight's hit points and attack grow with its level; then the screen fills again.
  void GiveKnightStats(const std::function<void(HeroData&)>& more = nullptr) {
    EditCards([&more](std::vector<CardData>& cards) {
      // Relies on Knight being the first card in the balance.
      HeroData& knight = cards.at(0).hero;
      knight.baseHp = 100;
      knight.baseAttack = 10;
      knight.incHpPerLevel = SharedList<int>({0, 15});
      knight.incAttackPerLevel = SharedList<int>({0, 3});
      // Runs last, so a caller can add to the stats above or replace them.
      if (more) more(knight);
    });
    // The refresh may leave lists still filling, so callers settle before they read them.
    view.Refresh();
  }

  // Taps the centre of a shipped object through the pointer events; the frame after handles it.
  void Tap(const eng::GameObject& object) {
    // Gives pending layout a frame, so the corners read below are where the object really is.
    harness.Step();
    const auto corners = object.GetComponent<eng::RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their average is the centre: x values of 100 and
    // 300 give 200.
    pointer.Tap({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    harness.Step();
  }
  eng::GameObject& Child(std::string_view name) const {
    // Searches the whole tree below the view by name, so the tests need not know how deep an
    // object sits.
    eng::Transform* found = view.GetTransform().FindRecursive(name);
    if (found == nullptr) throw std::logic_error("no child " + std::string(name));
    return found->GetGameObject();
  }
  // Tabs are named after their slot: slot 2 is "UITabItem: 2". The number is the slot itself and
  // not a position counted from 0.
  eng::GameObject& SlotTab(int slot) const { return Child("UITabItem: " + std::to_string(slot)); }
  bool SlotTabOn(int slot) const { return SlotTab(slot).GetTransform().Find("On")->GetGameObject().ActiveSelf(); }
  // The server's numbering: slots 1 to 3, the first one {Knight, Archer} and the main deck, the
  // second {Rogue, Giant}, the third still empty.
  void UseServerSlots() {
    session().UpdateDeck(Core::Deck{"user", 1, SharedList<std::string>({"k", "a"})});
    session().UpdateDeck(Core::Deck{"user", 2, SharedList<std::string>({"r", "g"})});
    session().UpdateDeck(Core::Deck{"user", 3, SharedList<std::string>(std::vector<std::string>{})});
    // Comes after the three decks are stored, so that the main slot has a deck behind it when the
    // view refreshes.
    session().SetMainDeck(1);
    view.Refresh();
    Settle();
  }

  CardView& view;
};

TEST_F(CardViewTest, FirstArrivalFillsTheDeckTheCollectionAndSelectsTheDecksFirstCard) {
  Settle();
  // The player owns four of the five cards in the balance; Dragon is the one left.
  EXPECT_EQ(view.unlockedCardText->GetText(), "4/5");
  EXPECT_EQ(Types(DeckList()), (std::vector<int>{Knight, Archer}));
  // Outside the deck, in the screen's descending order: higher tiers first.
  EXPECT_EQ(Types(*view.ownedCardList), (std::vector<int>{Giant, Rogue}));
  // Dragon unlocks at tier 3 and the player has reached 2.
  EXPECT_EQ(Types(*view.lockedCardList), (std::vector<int>{Dragon}));
  EXPECT_TRUE(Types(*view.unlockedCardList).empty());

  // Knight leads the deck, so the area shows card "k" at level 1: 5 of 10 experience fills half
  // the gauge, and the upgrade costs 100 gold.
  ASSERT_NE(view.SelectedCard(), nullptr);
  EXPECT_EQ(view.SelectedCard()->Source()._id, "k");
  EXPECT_TRUE(OwnedStateShown());
  EXPECT_FALSE(NotOwnedStateShown());
  EXPECT_EQ(view.expText->GetText(), "5/10");
  EXPECT_EQ(view.upgradeGoldText->GetText(), "100");
  EXPECT_FLOAT_EQ(view.expGaugeImage->FillAmount(), 0.5f);
  EXPECT_FALSE(view.loading->spinner->ActiveSelf());
  // The main deck was already slot 0: nothing to tell the server.
  EXPECT_TRUE(sent.empty());
}

TEST_F(CardViewTest, ATypeReachedSinceGoesToTheUnlockedList) {
  // Login left the player at tier 2. Tier 3 is where Dragon unlocks, so it changes lists although
  // it is still not owned.
  session().SetHighestTier(3);
  view.Refresh();
  Settle();
  EXPECT_EQ(Types(*view.unlockedCardList), (std::vector<int>{Dragon}));
  EXPECT_TRUE(Types(*view.lockedCardList).empty());
}

// At the top level this area differs from a tile: the bare experience stays visible as "7" and the
// price reads "MAX". The gauge is full there, but in the normal colour, since no upgrade is
// possible. With 30 of 20 the text keeps the true count while the fill stops at 1.
TEST_F(CardViewTest, SelectedCardAreaShowsExperiencePriceOrTheTopLevel) {
  struct Case {
    const char* name;
    Core::Card card;
    const char* exp;
    const char* gold;
    float fill;
    bool upgradeable;
  } cases[] = {
      {"half way", Owned("k", Knight, 1, 5), "5/10", "100", 0.5f, false},
      {"exactly enough", Owned("k", Knight, 1, 10), "10/10", "100", 1.0f, true},
      {"more than enough: the gauge stops full", Owned("k", Knight, 2, 30), "30/20", "200", 1.0f, true},
      {"top level", Owned("k", Knight, 3, 7), "7", "MAX", 1.0f, false},
  };
  Settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The session is brought up to date before the event, so a handler that looks the card up
    // there finds the same values the event carries.
    session().UpdateCards({c.card});
    EventBus::Instance().cardUpdated.Raise(c.card);
    EXPECT_EQ(view.expText->GetText(), c.exp);
    EXPECT_EQ(view.upgradeGoldText->GetText(), c.gold);
    EXPECT_FLOAT_EQ(view.expGaugeImage->FillAmount(), c.fill);
    // Knight is a tier 1 card, hence entry 1 of the palette.
    EXPECT_EQ(view.expGaugeImage->GetColor(), Colour(c.upgradeable ? Palette(1).upgradeableExp : Palette(1).normalExp));
  }
}

TEST_F(CardViewTest, ANotOwnedCardShowsTheNotOwnedStateAndLeavesTheExperienceAsItWas) {
  Settle();
  Select(*view.lockedCardList, Dragon);
  EXPECT_FALSE(OwnedStateShown());
  EXPECT_TRUE(NotOwnedStateShown());
  // These are still Knight's numbers from the selection before; a card that is not owned has no
  // experience to put in their place.
  EXPECT_EQ(view.expText->GetText(), "5/10");
  // Its buttons are hidden; a handler reached anyway sends nothing.
  view.OnClickLevelUp();
  view.OnClickUse();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Open<UIDeckChangePopup>(), nullptr);
}

// Knight's first upgrade takes 10 experience and 100 gold, so 9 and 99 each fall one short, while
// 10 with 100 just passes. With both short the single toast is about experience, which fixes the
// order of the checks. At level 3 neither check holds the request back, even with nothing in hand.
TEST_F(CardViewTest, LevelUpChecksExperienceThenGoldThenSends) {
  struct Case {
    const char* name;
    Core::Card card;
    int gold;
    const char* toast;  // null: the request goes out
  } cases[] = {
      {"experience short", Owned("k", Knight, 1, 9), 500, "ERROR_CardExpNotEnough"},
      {"gold short", Owned("k", Knight, 1, 10), 99, "ERROR_GoldNotEnough"},
      {"both short: experience first", Owned("k", Knight, 1, 0), 0, "ERROR_CardExpNotEnough"},
      {"exactly enough of both", Owned("k", Knight, 1, 10), 100, nullptr},
      {"top level: the server decides", Owned("k", Knight, 3, 0), 0, nullptr},
  };
  Settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one view and one log, so the previous case's request has to go before this
    // one is counted.
    sent.clear();
    harness.StepSeconds(5.0);  // the last case's toast has gone
    session().UpdateCards({c.card});
    session().SetGold(c.gold);
    view.OnClickLevelUp();
    if (c.toast != nullptr) {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(Toasts(), std::deque<std::string>{Text(c.toast)});
    } else {
      ASSERT_EQ(SentNames(), (std::vector<std::string>{"UpgradeCardReq"}));
      // The request names the card by its own id and not by its type number.
      EXPECT_EQ(MessageOf<Protocol::UpgradeCardReq>(*sent.front()).carid(), "k");
    }
  }
}

TEST_F(CardViewTest, AnUpgradeAnsweredRedrawsTheCardAndOpensTheLevelUpPopup) {
  // Makes hit points and attack depend on the level, so the popup's before and after texts have
  // something to tell apart.
  GiveKnightStats();
  Settle();
  // Exactly the experience level 1 needs. The price is 100, which is why the answer below leaves
  // 400 of the 500 gold.
  session().UpdateCards({Owned("k", Knight, 1, 10)});
  view.OnClickLevelUp();
  ASSERT_EQ(sent.size(), 1u);

  Protocol::UpgradeCardRes response;
  response.set_gold(400);
  auto& card = *response.mutable_card();
  card.set_id("k");
  card.set_type(Knight);
  card.set_level(2);
  card.set_exp(0);
  // Touching the two records marks them as present in the answer, with default contents.
  response.mutable_totalrecord();
  response.mutable_dailyrecord();
  Answer(*sent.front(), response);
  harness.Step();

  EXPECT_EQ(session().Gold(), 400);
  EXPECT_EQ(view.expText->GetText(), "0/20");
  EXPECT_EQ(view.upgradeGoldText->GetText(), "200");
  const UIHeroLevelUpPopup* popup = Open<UIHeroLevelUpPopup>();
  ASSERT_NE(popup, nullptr);
  // The expected numbers come from the balance's own methods, so the test checks which levels the
  // popup shows and not the growth formula.
  const HeroData& hero = BalanceDataManager::Require().GetCard(Knight).hero;
  EXPECT_EQ(popup->levelText->GetText(), "2");
  EXPECT_EQ(popup->beforeLevelText->GetText(), "1");
  EXPECT_EQ(popup->afterLevelText->GetText(), "2");
  EXPECT_EQ(popup->beforeHpText->GetText(), std::to_string(hero.GetHp(1)));
  EXPECT_EQ(popup->afterHpText->GetText(), std::to_string(hero.GetHp(2)));
  EXPECT_EQ(popup->beforeAttackText->GetText(), std::to_string(hero.GetAttack(1)));
  EXPECT_EQ(popup->afterAttackText->GetText(), std::to_string(hero.GetAttack(2)));
  EXPECT_EQ(popup->tierText->GetText(), "T1");
  // Non-zero while the popup's opening sequence runs. Two seconds later it has ended: the id is
  // back to 0 and the scale rests at exactly 1.
  EXPECT_NE(popup->SequenceId(), 0);
  harness.StepSeconds(2.0);
  EXPECT_EQ(popup->SequenceId(), 0);
  EXPECT_EQ(popup->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(CardViewTest, ARefusedUpgradeChangesNothing) {
  Settle();
  session().UpdateCards({Owned("k", Knight, 1, 10)});
  view.OnClickLevelUp();
  ASSERT_EQ(sent.size(), 1u);
  Refuse(*sent.front(), Protocol::CardIsMaxLevel);
  harness.Step();
  EXPECT_EQ(Open<UIHeroLevelUpPopup>(), nullptr);
  // The 100 gold for the upgrade must still be there after the refusal.
  EXPECT_EQ(session().Gold(), 500);
}

TEST_F(CardViewTest, UseRefusesADeckCardAndOpensTheDeckChangeForAnother) {
  Settle();
  view.OnClickUse();  // Knight, selected from the deck
  // The last toast is the newest, as waiting ones are listed behind those on screen.
  EXPECT_EQ(Toasts().back(), Text("ALERTER_ALREADY_CARD_IN_DECK"));
  EXPECT_EQ(Open<UIDeckChangePopup>(), nullptr);

  Select(*view.ownedCardList, Giant);
  view.OnClickUse();
  const UIDeckChangePopup* popup = Open<UIDeckChangePopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->CardSchema()._id, "g");
  // The popup opens on the deck the screen is showing, which is slot 0 after login.
  EXPECT_EQ(popup->selectedSlot->Value(), 0);
}

TEST_F(CardViewTest, SortFlipsTheThreeListsAndStartsDescendingOnEveryVisit) {
  Settle();
  EXPECT_EQ(view.CurrentSortOrder(), UICardList::SortOrder::Descend);
  view.OnClickSort();
  EXPECT_EQ(view.CurrentSortOrder(), UICardList::SortOrder::Ascend);
  for (const UICardList* list : {view.ownedCardList.Get(), view.unlockedCardList.Get(), view.lockedCardList.Get()}) {
    EXPECT_EQ(list->GetSortOrder(), UICardList::SortOrder::Ascend);
  }
  // Rogue has the lower tier, so ascending order puts it ahead of Giant.
  EXPECT_EQ(Types(*view.ownedCardList), (std::vector<int>{Rogue, Giant}));
  view.OnClickSort();
  EXPECT_EQ(Types(*view.ownedCardList), (std::vector<int>{Giant, Rogue}));

  // Leaves the order ascending before the screen is hidden, so the descending order found
  // afterwards must come from the new visit.
  view.OnClickSort();
  view.GetGameObject().SetActive(false);
  view.GetGameObject().SetActive(true);
  EXPECT_EQ(view.CurrentSortOrder(), UICardList::SortOrder::Descend);
  EXPECT_EQ(view.ownedCardList->GetSortOrder(), UICardList::SortOrder::Descend);
  // One more click gives ascending again, which shows that the flip starts from the reset order
  // and not from the one before hiding.
  view.OnClickSort();
  EXPECT_EQ(view.CurrentSortOrder(), UICardList::SortOrder::Ascend);
}

TEST_F(CardViewTest, ADeckChangeOfTheShownSlotRefillsTheOwnedListAndSelectsTheAddedCard) {
  Settle();
  // The server's view of the deck after the swap: Giant has taken Archer's place, and addid names
  // the newcomer that the screen is to select.
  Protocol::SwapCardRes response;
  response.mutable_deck()->set_slot(0);
  response.mutable_deck()->add_cards("k");
  response.mutable_deck()->add_cards("g");
  response.set_addid("g");
  // Sent passes the request to the watcher, which stores it like those the screen makes itself.
  // The arguments are the slot, the card going in and the card coming out.
  ModeRequests::Sent(GameClient::Instance().SwapCard(0, "g", "a"));
  ASSERT_EQ(sent.size(), 1u);
  Answer(*sent.front(), response);
  Settle();
  EXPECT_EQ(Types(DeckList()), (std::vector<int>{Knight, Giant}));
  // Archer is back outside the deck. It shares a tier with Rogue, so Rogue's level 2 puts it
  // first.
  EXPECT_EQ(Types(*view.ownedCardList), (std::vector<int>{Rogue, Archer}));
  ASSERT_NE(view.SelectedCard(), nullptr);
  EXPECT_EQ(view.SelectedCard()->Source()._id, "g");
}

TEST_F(CardViewTest, AnOpenedLootBoxRefreshesCountsListsAndSelection) {
  Settle();
  Select(*view.ownedCardList, Giant);
  // The new card has to be in the session before the event: the message raised below is empty, so
  // the screen can learn of Dragon from the session alone.
  session().UpdateCards({Owned("d", Dragon, 1, 0)});
  EventBus::Instance().lootBoxOpened.Raise(Protocol::OpenLootBoxRes());
  Settle();
  EXPECT_EQ(view.unlockedCardText->GetText(), "5/5");
  EXPECT_TRUE(Types(*view.lockedCardList).empty());
  EXPECT_EQ(Types(*view.ownedCardList), (std::vector<int>{Dragon, Giant, Rogue}));
  // Giant was selected before the box was opened; the refill returns to the deck's first card.
  EXPECT_EQ(view.SelectedCard()->Source()._id, "k");
}

// ---- the detail panels ----

class CardPanelsTest : public CardViewTest {
 protected:
  // Finds the panel by type below the view, so the tests do not depend on where the screen keeps
  // it.
  UICardAbilityList& Stats() { return *view.GetGameObject().GetComponentInChildren<UICardAbilityList>(); }
  UICardDescription& Description() { return *view.GetGameObject().GetComponentInChildren<UICardDescription>(); }
  std::vector<std::pair<std::string, std::string>> Rows() {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& handle : Stats().Items()) {
      // Inactive rows are left out, so rows the current card does not use cannot slip into a
      // comparison.
      if (handle->GetGameObject().ActiveSelf()) rows.emplace_back(handle->nameText->GetText(), handle->valueText->GetText());
    }
    return rows;
  }
};

TEST_F(CardPanelsTest, StatsOfAHeroAtItsLevel) {
  GiveKnightStats([](HeroData& knight) {
    knight.attackSpeed = 1.25f;
    knight.moveSpeed = 2.5f;
    knight.spawnLocation = SpawnLoc::Back;
  });
  Settle();
  const HeroData& hero = BalanceDataManager::Require().GetCard(Knight).hero;
  // The comparison covers the order of the rows too. Speeds are shown with one decimal, so 1.25
  // reads "1.3" and 2.5 stays "2.5".
  const std::vector<std::pair<std::string, std::string>> expected = {
      {Text("CONTEXT_TIER"), "T1"},
      {Text("CONTEXT_COST"), "2"},
      {Text("CONTEXT_HP"), std::to_string(hero.GetHp(1))},
      {Text("CONTEXT_ATTACK"), std::to_string(hero.GetAttack(1))},
      {Text("CONTEXT_ATTACK_SPEED"), "1.3"},
      {Text("CONTEXT_MOVE_SPEED"), "2.5"},
      {Text("CONTEXT_SPAWN"), Text("SPAWN_LOC_Back")},
  };
  EXPECT_EQ(Rows(), expected);
}

TEST_F(CardPanelsTest, ASpellShowsOnlyItsTierAndCost) {
  EditCards([](std::vector<CardData>& cards) {
    // The new type goes into the balance before an item is made from it, because the panel's tier
    // and cost are looked up there.
    cards.push_back(Data(501, "Fireball", 2));
    cards.back().category = CardCategory::Spell;
  });
  Settle();
  // Put straight into the list without the session knowing the card. The settle before it keeps a
  // running fill from getting in between.
  UICardListItem& spell = view.ownedCardList->Add(Owned("s", 501));
  view.ownedCardList->Select(&spell, true);
  const Localization& texts = Localization::Current();
  EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, std::string>>{{texts.Get("CONTEXT_TIER"), "T2"},
                                                                       {texts.Get("CONTEXT_COST"), "3"}}));
}

TEST_F(CardPanelsTest, AnUpdateOfTheShownCardRedrawsWithAPunchOthersAreIgnored) {
  Settle();
  // Row 2 is hit points, after tier and cost.
  UICardAbilityListItem& hp = *Stats().Items()[2];
  EventBus::Instance().cardUpdated.Raise(Owned("a", Archer, 5, 0));
  EXPECT_FALSE(eng::Tweens::IsTweening(hp.valueText->GetTransform()));
  // Still Knight at level 1: the update for Archer at level 5 changed neither the card nor the
  // row.
  EXPECT_EQ(Stats().Card().level, 1);
  EventBus::Instance().cardUpdated.Raise(Owned("k", Knight, 2, 0));
  EXPECT_EQ(Stats().Card().level, 2);
  EXPECT_TRUE(eng::Tweens::IsTweening(hp.valueText->GetTransform()));
  // The punch is for rows such as hit points; the tier in row 0 stays still although the same
  // update redrew the panel.
  EXPECT_FALSE(eng::Tweens::IsTweening(Stats().Items()[0]->valueText->GetTransform()));
}

TEST_F(CardPanelsTest, DescriptionNamesOwnedCardsWithTheirLevelAndOpensTheDetail) {
  UICardDescription& description = Description();
  Settle();
  EXPECT_FALSE(description.loading->ActiveSelf());
  EXPECT_TRUE(description.contexts.front()->ActiveSelf());
  // Owned cards get the level in front. Dragon, selected below, is not owned and shows its bare
  // name.
  EXPECT_EQ(description.nameText->GetText(), "Lv.1 " + LocalizationUtils::MakeCardName(Knight));
  EXPECT_EQ(description.cardImage->Type(), Knight);

  Select(*view.lockedCardList, Dragon);
  EXPECT_EQ(description.nameText->GetText(), LocalizationUtils::MakeCardName(Dragon));
  EXPECT_EQ(description.roleText->GetText(), LocalizationUtils::MakeCardRole(Dragon));

  UICardDetailDescription& detail = *description.detailDescription;
  EXPECT_FALSE(detail.GetGameObject().ActiveSelf());
  // The button toggles the panel. The first click shows it at scale 0, from where it grows to 1
  // within 0.2 seconds; the second click hides it without a wait.
  description.OnClickInfo();
  EXPECT_TRUE(detail.GetGameObject().ActiveSelf());
  EXPECT_EQ(detail.Card().type, Dragon);
  EXPECT_EQ(detail.descText->GetText(), LocalizationUtils::MakeCardDetailDesc(Dragon));
  EXPECT_EQ(detail.GetTransform().LocalScale().x, 0.0f);
  harness.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(detail.GetTransform().LocalScale().x, 1.0f);
  description.OnClickInfo();
  EXPECT_FALSE(detail.GetGameObject().ActiveSelf());
}

}  // namespace

namespace {

class CardScreensTest : public CardScreenWorld {};

TEST_F(CardScreensTest, BuildPutsTheCardViewAmongTheMainScenesViews) {
  // The manager is created first because Build is given no parent, yet the view has to end up
  // below it. Initialize follows Build, so that FindView can know the new view.
  eng::Canvas& views = eng::UIBuilder::CreateCanvas("Views");
  auto& manager = views.GetGameObject().AddComponent<ViewManager>();
  CardScreens::Build();
  manager.Initialize();
  View* card = manager.FindView(ViewType::Card);
  ASSERT_NE(dynamic_cast<CardView*>(card), nullptr);
  EXPECT_EQ(card->GetTransform().Parent(), &manager.GetTransform());
  // Its templates came with it.
  EXPECT_NO_THROW(UIPopupManager::Require().LoadTemplate<UIHeroLevelUpPopup>());
  EXPECT_NO_THROW(UIPopupManager::Require().LoadTemplate<UISetPreferredCardsPopup>());
}

TEST_F(CardScreensTest, InstallLinksThePreferredHeroesEditor) {
  eng::Canvas& views = eng::UIBuilder::CreateCanvas("Views");
  views.GetGameObject().AddComponent<ViewManager>();
  // Fills the link that is run below; without it there would be nothing to open the popup.
  CardScreens::Install();
  CardScreens::Build();
  ScreenLinks::Run(ScreenLinks::preferredCardsPopup, "the preferred heroes popup");
  EXPECT_NE(UIPopupManager::Require().Find<UISetPreferredCardsPopup>(), nullptr);
  // Links and scene parts are held statically, so they are cleared here to keep them out of the
  // tests that follow.
  ScreenLinks::Reset();
  AppScenes::ClearParts();
}

TEST_F(CardScreensTest, UntilItsFirstArrivalTheScreenShowsItsSpinnerAndNoCard) {
  // Created by hand on the plain world, because the CardViewTest fixture has already called Ready
  // by the time a test starts.
  CardView& view = CardView::Create(canvas.GetTransform());
  view.Initialize();
  harness.Step();
  const UICardDescription& description = *view.GetGameObject().GetComponentInChildren<UICardDescription>();
  EXPECT_TRUE(view.loading->spinner->ActiveSelf());
  EXPECT_TRUE(description.loading->ActiveSelf());
  EXPECT_FALSE(description.contexts.front()->ActiveSelf());
  EXPECT_EQ(view.SelectedCard(), nullptr);
  // Showing before the first arrival waits for it; arriving fills the screen once.
  view.Show();
  EXPECT_FALSE(view.IsReady());
  view.Ready();
  EXPECT_TRUE(view.IsReady());
  EXPECT_FALSE(view.loading->spinner->ActiveSelf());
  EXPECT_FALSE(description.loading->ActiveSelf());
}

}  // namespace

TEST_F(CardViewTest, TheSlotTabsShowEachDeckAndMakeTheChosenOneTheMainDeck) {
  UseServerSlots();
  EXPECT_TRUE(SlotTabOn(1));
  EXPECT_FALSE(SlotTabOn(2));
  EXPECT_FALSE(SlotTabOn(3));
  EXPECT_EQ(Types(DeckList()), (std::vector<int>{Knight, Archer}));
  // Showing the main deck on arrival is not a change, so no request goes out until a tab is
  // tapped.
  EXPECT_TRUE(sent.empty());

  Tap(SlotTab(2));
  EXPECT_EQ(sounds, std::vector<std::string>{UISound::BasicClick});
  ASSERT_EQ(SentNames(), (std::vector<std::string>{"ChangeMainDeckReq"}));
  // The request carries the slot number printed in the tab's name.
  EXPECT_EQ(MessageOf<Protocol::ChangeMainDeckReq>(*sent.front()).slot(), 2);
  Protocol::ChangeMainDeckRes changed;
  changed.set_slot(2);
  Answer(*sent.front(), changed);
  Settle();
  // The session follows the server's answer, and the tab, the deck and the owned list have to
  // agree with it.
  EXPECT_EQ(session().MainDeck(), 2);
  EXPECT_TRUE(SlotTabOn(2));
  EXPECT_FALSE(SlotTabOn(1));
  EXPECT_EQ(Types(DeckList()), (std::vector<int>{Rogue, Giant}));
  // The owned list holds the cards outside the shown deck.
  EXPECT_EQ(Types(*view.ownedCardList), (std::vector<int>{Archer, Knight}));
  ASSERT_NE(view.SelectedCard(), nullptr);
  // The selection moves along with the deck to its first card, Rogue.
  EXPECT_EQ(view.SelectedCard()->Source()._id, "r");

  // The main deck's own tab only redraws.
  sent.clear();
  Tap(SlotTab(2));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Types(DeckList()), (std::vector<int>{Rogue, Giant}));

  // Coming back to the screen shows the main deck, now the second.
  view.OnShow();
  Settle();
  EXPECT_TRUE(SlotTabOn(2));
  EXPECT_TRUE(sent.empty());
}

TEST_F(CardViewTest, AnotherSlotsDeckIsEditedInItsOwnSlot) {
  UseServerSlots();
  Tap(SlotTab(3));
  ASSERT_EQ(SentNames(), (std::vector<std::string>{"ChangeMainDeckReq"}));
  // The tapped deck is shown before the request has been answered. Slot 3 is empty, so there are
  // no items and the average cost is given as 0.
  EXPECT_TRUE(Types(DeckList()).empty());
  EXPECT_EQ(view.deck->averageCostText->GetText(), LocalizationUtils::Format("CONTEXT_AVERAGE_COST", 0.0f));
  // No settle is needed: the list was filled before, and a list that has items to reuse binds all
  // at once.
  EXPECT_EQ(Types(*view.ownedCardList).size(), 4u) << "every owned card can go into an empty deck";

  Select(*view.ownedCardList, Giant);
  view.OnClickUse();
  const UIDeckChangePopup* popup = Open<UIDeckChangePopup>();
  ASSERT_NE(popup, nullptr);
  // The popup takes the slot on screen, although the change of main deck is still waiting for its
  // answer.
  EXPECT_EQ(popup->selectedSlot->Value(), 3);
}

TEST_F(CardViewTest, ARefusedMainDeckChangeLeavesTheMainDeckAsItWas) {
  UseServerSlots();
  Tap(SlotTab(2));
  ASSERT_EQ(sent.size(), 1u);
  Refuse(*sent.front(), Protocol::DeckNotFound);
  Settle();
  EXPECT_EQ(session().MainDeck(), 1);
  // The deck shown stays viewable; the next visit comes back to the main deck.
  EXPECT_EQ(Types(DeckList()), (std::vector<int>{Rogue, Giant}));
  // Emptied so that the last check covers the return alone: slot 1 is still the main deck, so
  // showing it again has nothing to report.
  sent.clear();
  view.OnShow();
  Settle();
  EXPECT_TRUE(SlotTabOn(1));
  EXPECT_EQ(Types(DeckList()), (std::vector<int>{Knight, Archer}));
  EXPECT_TRUE(sent.empty());
}

TEST_F(CardViewTest, TheScreensButtonsClickAndPunchWhenTapped) {
  Settle();
  eng::GameObject& sort = Child("Sort");
  Tap(sort);
  EXPECT_EQ(sounds, std::vector<std::string>{UISound::BasicClick});
  EXPECT_EQ(view.CurrentSortOrder(), UICardList::SortOrder::Ascend) << "the tap still sorts";
  // Read one frame after the tap, while the punch is still running; the second that Settle runs is
  // enough for the scale to return to 1.
  EXPECT_NE(sort.GetTransform().LocalScale().x, 1.0f);
  Settle();
  EXPECT_FLOAT_EQ(sort.GetTransform().LocalScale().x, 1.0f);
}
