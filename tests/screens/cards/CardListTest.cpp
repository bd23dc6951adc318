/*
 * Exercises card tiles and the lists that hold them in a live scene. The tile tests add one card
 * at a time, read back which objects, texts and colours show, and then send the tile updates,
 * clicks and drags. The list tests bind whole vectors of cards and check item order, reuse of
 * items, timed filling and selection. Selection events shared between lists are logged as "+id"
 * and "-id", so both their content and their order can be compared. Tests step the harness
 * wherever tweens, timed fills, taps or destruction need frames to take effect.
 */
#include <memory>
#include <string>
#include <vector>

#include "CardWorld.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/LocalizationUtils.h"
#include "platform/anim/Tweens.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UIBuilder.h"

namespace {

// One row of the drawing table: card and highestTier go in, the rest is what the tile must show.
// Exactly one of owned, locked and unowned is true in each row.
struct TileCase {
  const char* name;
  Core::Card card;
  int highestTier;
  bool owned;
  bool locked;
  bool unowned;
  const char* expText;
  float fill;
  bool levelUp;
};

class CardTileTest : public CardWorld {};

TEST_F(CardTileTest, DrawsOwnershipLockExperienceAndLevelUpFromTheCard) {
  // Level 1 asks for 10 experience and level 2 for 20, so 5 fills half the gauge and 20 of 20
  // marks a level-up. Level 3 is the top: the gauge is full, but there is no text and no level-up
  // mark although the card holds 7. The two Dragon rows lie on either side of its unlock tier: a
  // highest tier of 2 locks it, 3 does not.
  const TileCase cases[] = {
      {"owned, half way", Owned("a", CardWorld::Knight, 1, 5), 0, true, false, false, "5/10", 0.5f, false},
      {"owned, enough to level", Owned("a", CardWorld::Knight, 2, 20), 0, true, false, false, "20/20", 1.0f, true},
      {"owned, top level", Owned("a", CardWorld::Knight, 3, 7), 0, true, false, false, "", 1.0f, false},
      {"not owned, above the highest tier", NotOwned(CardWorld::Dragon), 2, false, true, false, "", 0.0f, false},
      {"not owned, reached tier", NotOwned(CardWorld::Dragon), 3, false, false, true, "", 0.0f, false},
  };
  UICardList& list = MakeList(UICardList::Selection::Single);
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Goes before Add, so that the tile is first drawn with this row's tier.
    session().SetHighestTier(c.highestTier);
    UICardListItem& tile = list.Add(c.card);
    EXPECT_EQ(Shown(tile.levelObj), c.owned);
    EXPECT_EQ(Shown(tile.expObj), c.owned);
    EXPECT_EQ(Shown(tile.lockObj), c.locked);
    EXPECT_EQ(Shown(tile.unlockTierText), c.locked);
    EXPECT_EQ(Shown(tile.unownedObj), c.unowned);
    EXPECT_EQ(tile.expText->GetText(), c.expText);
    EXPECT_FLOAT_EQ(tile.expGauge->FillAmount(), c.fill);
    EXPECT_EQ(Shown(tile.levelUpAvailableObj), c.levelUp);
    EXPECT_EQ(tile.levelText->GetText(), c.owned ? std::to_string(c.card.level) : "");
    // Dragon unlocks at league tier 3 and Knight at 0. The text is filled in even where its object
    // is hidden, so it is checked in each row.
    EXPECT_EQ(tile.unlockTierText->GetText(), LocalizationUtils::MakeLeagueTierName(c.card.type == Dragon ? 3 : 0));
  }
}

TEST_F(CardTileTest, GaugeTurnsToTheUpgradeColourOnceTheExperienceIsEnough) {
  UICardList& list = MakeList(UICardList::Selection::Single);
  // This first tile is there just to get hold of the palette the expected colours are read from.
  const auto palette = list.Add(Owned("a", Knight)).colorPalette;
  ASSERT_NE(palette, nullptr);
  const CardColorPalette::Data tier1 = palette->Find(1);
  // 9 of 10 keeps the normal colour and 10 of 10 changes it, so the two tiles pin the exact
  // boundary.
  UICardListItem& below = list.Add(Owned("b", Knight, 1, 9));
  UICardListItem& enough = list.Add(Owned("c", Knight, 1, 10));
  EXPECT_EQ(below.expGauge->GetColor(), eng::Color(tier1.normalExp.r, tier1.normalExp.g, tier1.normalExp.b, tier1.normalExp.a));
  EXPECT_EQ(enough.expGauge->GetColor(),
            eng::Color(tier1.upgradeableExp.r, tier1.upgradeableExp.g, tier1.upgradeableExp.b, tier1.upgradeableExp.a));
  EXPECT_EQ(below.bgImage->First(), eng::Color(tier1.bgTop.r, tier1.bgTop.g, tier1.bgTop.b, tier1.bgTop.a));
}

TEST_F(CardTileTest, AnUnknownCardTypeDrawsAsTheEmptyCard) {
  // The card is owned, yet its type cannot be drawn: the tile falls back to cost 0, a hidden
  // picture and an empty experience text instead of failing.
  UICardListItem& tile = MakeList(UICardList::Selection::Single).Add(Owned("x", 999, 1, 0));
  EXPECT_EQ(tile.costText->GetText(), "0");
  EXPECT_FALSE(Shown(tile.cardImage));
  EXPECT_EQ(tile.expText->GetText(), "");
}

TEST_F(CardTileTest, TakesTheUpdateOfItsOwnCardOnly) {
  UICardList& list = MakeList(UICardList::Selection::Single);
  UICardListItem& owned = list.Add(Owned("a", Knight, 1, 5));
  UICardListItem& unowned = list.Add(NotOwned(Knight));
  // Neither update may land on a tile here. The second carries an empty id, which must not be
  // taken for the unowned tile's card.
  EventBus::Instance().cardUpdated.Raise(Owned("other", Knight, 2, 0));
  EventBus::Instance().cardUpdated.Raise(Owned("", Knight, 2, 0));
  EXPECT_EQ(owned.Source().level, 1);
  EXPECT_EQ(unowned.Source(), NotOwned(Knight));

  EventBus::Instance().cardUpdated.Raise(Owned("a", Knight, 2, 3));
  EXPECT_EQ(owned.Source().level, 2);
  EXPECT_EQ(owned.levelText->GetText(), "2");
  EXPECT_EQ(owned.expText->GetText(), "3/20");

  // A hidden tile stops listening.
  owned.GetGameObject().SetActive(false);
  EventBus::Instance().cardUpdated.Raise(Owned("a", Knight, 3, 0));
  EXPECT_EQ(owned.Source().level, 2);
}

TEST_F(CardTileTest, BindStopsTheShakeAndRestoresThePose) {
  UICardListItem& tile = MakeList(UICardList::Selection::Single).Add(Owned("a", Knight));
  tile.Shake();
  // Kept in a local because Bind resets the tile's own id to 0, and the tween system still has to
  // be asked about this tween afterwards.
  const int shake = tile.ShakeTween();
  ASSERT_NE(shake, 0);
  harness.Step(10);
  EXPECT_TRUE(eng::Tweens::IsTweening(shake));
  // The qualified call runs UICardInfo's Bind without virtual dispatch. It binds an equal card, so
  // it is the bind itself and not a different card that ends the shake.
  tile.UICardInfo::Bind(Owned("a", Knight));
  EXPECT_EQ(tile.ShakeTween(), 0);
  EXPECT_FALSE(eng::Tweens::IsTweening(shake));
  EXPECT_EQ(tile.GetTransform().LocalRotation(), eng::Quaternion::identity);
  // More steps after the bind show that no leftover tween turns the tile again.
  harness.Step(10);
  EXPECT_EQ(tile.GetTransform().LocalRotation(), eng::Quaternion::identity);
}

// Records what a tile forwards.
class RecordingDragArea : public eng::Component, public IDragArea {
 public:
  // Filled in call order, so a test can compare the sequence as well as the calls themselves.
  std::vector<std::string> calls;
  void OnPointerClick(eng::RectTransform&, eng::PointerEventData&) override { calls.push_back("click"); }
  void OnBeginDrag(eng::RectTransform&, eng::PointerEventData&) override { calls.push_back("begin"); }
  void OnDrag(eng::RectTransform&, eng::PointerEventData&) override { calls.push_back("drag"); }
  void OnEndDrag(eng::RectTransform&, eng::PointerEventData&) override { calls.push_back("end"); }
};

TEST_F(CardTileTest, ForwardsTapsAndDragsToALivingDragAreaOnly) {
  UICardListItem& tile = MakeList(UICardList::Selection::Single).Add(Owned("a", Knight));
  auto& area = eng::GameObject::Create("area").AddComponent<RecordingDragArea>();
  tile.SetDragArea(&area);
  eng::PointerEventData data;
  // Runs UICardInfo's click handler directly; it is the one that forwards the click to the drag
  // area.
  tile.UICardInfo::OnPointerClick(data);
  tile.OnBeginDrag(data);
  tile.OnDrag(data);
  tile.OnEndDrag(data);
  EXPECT_EQ(area.calls, (std::vector<std::string>{"click", "begin", "drag", "end"}));

  // Destruction takes effect with the step below. Nobody tells the tile, so it has to notice by
  // itself that the area it was given is gone. The area reference must not be read after this,
  // which leaves the calls returning normally as the thing tested.
  eng::Object::Destroy(area.GetGameObject());
  harness.Step();
  tile.OnBeginDrag(data);  // must not reach the destroyed area
  tile.UICardInfo::OnPointerClick(data);
}

// Adds a pair of selection events and a log of what they raise. A test passes the events to
// MakeList for the lists it wants to hear; several lists may share them.
class CardListTest : public CardWorld {
 protected:
  std::shared_ptr<UICardListEvent> selected = std::make_shared<UICardListEvent>("selected");
  std::shared_ptr<UICardListEvent> deselected = std::make_shared<UICardListEvent>("deselected");
  // "+id" for a selection and "-id" for a deselection, in the order raised across the lists that
  // share the events.
  std::vector<std::string> heard;

  CardListTest() {
    subscriptions.Add(selected->Subscribe([this](UICardListItem& item) { heard.push_back("+" + item.Source()._id); }));
    subscriptions.Add(deselected->Subscribe([this](UICardListItem& item) { heard.push_back("-" + item.Source()._id); }));
  }
  // Follows the order of Items(); the order of the child transforms is a separate matter, which
  // the sort test reads for itself.
  static std::vector<std::string> Ids(const UICardList& list) {
    std::vector<std::string> ids;
    for (const UICardListItem* item : list.Items()) ids.push_back(item->Source()._id);
    return ids;
  }
  // Declared after heard and the events, so it is destroyed before them; the handlers added to it
  // write to heard through this.
  EventSubscriptions subscriptions;
};

TEST_F(CardListTest, BindSkipsNullCardsWhileAddShowsTheNullState) {
  UICardList& list = MakeList(UICardList::Selection::Single);
  std::vector<UICardListItem*> called;
  // The callback runs once per item made, in item order, so the null card in the middle gets
  // neither an item nor a call.
  list.Bind({Owned("a", Knight), Core::Card::Null, Owned("b", Archer)}, false,
            [&called](UICardListItem& item) { called.push_back(&item); });
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(called, list.Items());
  EXPECT_TRUE(Shown(list.Items()[0]->notNullObj));

  // Unlike Bind, Add makes an item for a null card, which takes the count from 2 to 3.
  UICardListItem& empty = list.Add(Core::Card::Null);
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_TRUE(Shown(empty.nullObj));
  EXPECT_FALSE(Shown(empty.notNullObj));
}

// A list with an empty line shows it exactly while no item is live, and leaves its parent's
// layout meanwhile so the line takes its place.
TEST_F(CardListTest, TheEmptyLineFollowsTheItemsThroughEveryFill) {
  UICardList& list = MakeList(UICardList::Selection::Single);
  auto& layout = list.GetGameObject().AddComponent<eng::LayoutElement>();
  eng::GameObject& line = eng::UIBuilder::CreateRect("Empty", list.GetTransform()).GetGameObject();
  list.emptyStateObj = line;

  list.Bind({Core::Card::Null}, true);
  EXPECT_TRUE(line.ActiveSelf()) << "null cards make no item";
  EXPECT_TRUE(layout.IgnoreLayout());
  list.Bind({Owned("a", Knight), Owned("b", Archer)}, true);
  EXPECT_FALSE(line.ActiveSelf()) << "a lazy fill has its first item at once";
  EXPECT_FALSE(layout.IgnoreLayout());
  list.Clear();
  EXPECT_TRUE(line.ActiveSelf());
  list.Add(Core::Card::Null);
  EXPECT_FALSE(line.ActiveSelf()) << "an added item shows, even in its null state";
}

TEST_F(CardListTest, ALazyFirstFillSpreadsItemsOverRealTimeAndARebindFinishesAtOnce) {
  UICardList& list = MakeList(UICardList::Selection::Single);
  list.Bind({Owned("a", Knight), Owned("b", Archer), Owned("c", Giant)}, true);
  // The first item is made inside Bind and can be selected without waiting. Each step of 0.05
  // seconds then brings one more, giving counts of 1, 2 and 3.
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_TRUE(list.Select(0));
  harness.StepSeconds(0.05);
  EXPECT_EQ(list.Count(), 2u);
  harness.StepSeconds(0.05);
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_FALSE(list.IsBindingLazily());

  // A second fill finds recycled items and binds everything at once, in the old display order.
  const std::vector<UICardListItem*> before = list.Items();
  list.Bind({Owned("d", Knight), Owned("e", Archer), Owned("f", Giant), Owned("g", Rogue)}, true);
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"d", "e", "f", "g"}));
  const std::vector<UICardListItem*> after = list.Items();
  // The first three cards reuse the three old items in their old places, and just the fourth card
  // needs another. The selection made during the first fill does not carry over to the new cards.
  EXPECT_EQ(std::vector<UICardListItem*>(after.begin(), after.begin() + 3), before);
  EXPECT_EQ(list.SelectedItem(), nullptr);
}

TEST_F(CardListTest, ARebindDuringALazyFillStopsItAndBindsAtOnce) {
  UICardList& list = MakeList(UICardList::Selection::Single);
  list.Bind({Owned("a", Knight), Owned("b", Archer), Owned("c", Giant)}, true);
  // At this point the first fill has made the item for "a" and still has "b" and "c" to come.
  list.Bind({Owned("x", Knight), Owned("y", Archer)}, true);
  EXPECT_FALSE(list.IsBindingLazily());
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"x", "y"}));
  // At one card per 0.05 seconds the dropped fill would have ended within 0.1, so 0.2 is long
  // enough to catch it if it were still running.
  harness.StepSeconds(0.2);
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"x", "y"}));
}

TEST_F(CardListTest, SortsByTierThenLevel) {
  struct Case {
    UICardList::SortOrder order;
    std::vector<std::string> expected;
  } cases[] = {
      {UICardList::SortOrder::Descend, {"dragon1", "giant9", "archer3", "rogue2", "knight5"}},
      {UICardList::SortOrder::Ascend, {"knight5", "rogue2", "archer3", "giant9", "dragon1"}},
  };
  // Each id carries its level. Dragon at 1 goes ahead of Giant at 9, and Rogue at 2 ahead of
  // Knight at 5, so tier outranks level; Archer and Rogue share a tier, and there the level
  // decides. The input order matches neither expected result.
  const std::vector<Core::Card> cards = {Owned("giant9", Giant, 9), Owned("dragon1", Dragon, 1),
                                         Owned("archer3", Archer, 3), Owned("knight5", Knight, 5),
                                         Owned("rogue2", Rogue, 2)};
  for (const Case& c : cases) {
    UICardList& list = MakeList(UICardList::Selection::Single);
    // The order is set before the bind here and after it on the second list below; both ways must
    // give the same result.
    list.SetSortOrder(c.order);
    list.Bind(cards);
    EXPECT_EQ(Ids(list), c.expected);

    // Sorting live items orders the display too.
    UICardList& later = MakeList(UICardList::Selection::Single);
    later.Bind(cards);
    later.SetSortOrder(c.order);
    EXPECT_EQ(Ids(later), c.expected);
    for (UICardListItem* item : later.Items()) {
      EXPECT_EQ(later.GetTransform().GetChild(item->GetTransform().GetSiblingIndex()).GetGameObject().GetComponent<UICardListItem>(), item);
    }
    // Read from the child transforms rather than from Items(), because the display follows the
    // children. Each child must be a card item, or the lookup below yields null.
    std::vector<std::string> display;
    for (std::size_t i = 0; i < later.GetTransform().ChildCount(); ++i) {
      display.push_back(later.GetTransform().GetChild(i).GetGameObject().GetComponent<UICardListItem>()->Source()._id);
    }
    EXPECT_EQ(display, c.expected);
  }
}

TEST_F(CardListTest, ListsSharingAnEventKeepOneSelectionExceptMultiLists) {
  UICardList& first = MakeList(UICardList::Selection::Single, selected, deselected);
  UICardList& second = MakeList(UICardList::Selection::Single, selected, deselected);
  UICardList& multi = MakeList(UICardList::Selection::Multi, selected, deselected);
  first.Bind({Owned("a", Knight)});
  second.Bind({Owned("b", Knight)});
  multi.Bind({Owned("m", Knight), Owned("n", Archer)});

  ASSERT_TRUE(first.Select("a"));
  // Selecting in the second list takes the selection away from the first, because both raise the
  // same event. The log shows "-a" ahead of "+b".
  ASSERT_TRUE(second.Select("b"));
  EXPECT_EQ(first.SelectedItem(), nullptr);
  EXPECT_EQ(second.SelectedItem(), second.Items()[0]);
  EXPECT_FALSE(Shown(first.Items()[0]->selectedStateObj));
  EXPECT_TRUE(Shown(second.Items()[0]->selectedStateObj));

  // A multi list still clears a single list that shares its event, so "b" is deselected. Its own
  // earlier pick stays: there is no "-m" before "+n".
  ASSERT_TRUE(multi.Select(0));
  ASSERT_TRUE(multi.Select(1));
  EXPECT_EQ(second.SelectedItem(), nullptr);
  EXPECT_EQ(multi.SelectedItems().size(), 2u);
  EXPECT_EQ(heard, (std::vector<std::string>{"+a", "-a", "+b", "-b", "+m", "+n"}));
}

TEST_F(CardListTest, SingleModeMovesTheSelectionWithinTheList) {
  UICardList& list = MakeList(UICardList::Selection::Single, selected, deselected);
  list.Bind({Owned("a", Knight), Owned("b", Archer)});
  list.Select(0);
  list.Select(0);  // already selected: nothing raised
  list.Select(1);
  // The old item is deselected before the new one is announced, and the repeated Select(0) leaves
  // no trace.
  EXPECT_EQ(heard, (std::vector<std::string>{"+a", "-a", "+b"}));
  EXPECT_EQ(list.SelectedItem(), list.Items()[1]);
}

TEST_F(CardListTest, TapSelectionFollowsModeValidatorAndDeselectable) {
  UICardList& click = MakeList(UICardList::Selection::Click, selected, deselected);
  click.Bind({Owned("c", Knight)});
  // With true as second argument Select acts as a tap: it plays the click sound and, further down,
  // asks the validator.
  EXPECT_TRUE(click.Select(click.Items()[0], true));
  EXPECT_TRUE(click.Select(click.Items()[0], true));
  // Click mode announces both taps but keeps no selection, so the second tap is not a repeat and
  // raises again.
  EXPECT_EQ(click.SelectedItem(), nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"+c", "+c"}));
  EXPECT_EQ(sounds, (std::vector<std::string>{"basic-click", "basic-click"}));

  heard.clear();
  UICardList& single = MakeList(UICardList::Selection::Single, selected, deselected);
  single.Bind({Owned("s", Knight), Owned("t", Archer)});
  UICardListItem* s = single.Items()[0];
  EXPECT_TRUE(single.Select(s, true));
  // The result is true although nothing changes, so a caller cannot use it to tell whether the
  // selection moved.
  EXPECT_TRUE(single.Select(s, true));  // not deselectable: stays
  EXPECT_TRUE(single.IsSelected(*s));
  single.deselectable = true;
  EXPECT_TRUE(single.Select(s, true));
  EXPECT_FALSE(single.IsSelected(*s));

  single.SetSelectValidator([](UICardListItem& item) { return item.Source()._id != "t"; });
  EXPECT_FALSE(single.Select(single.Items()[1], true));
  EXPECT_TRUE(single.Select(1));  // by index the validator is not asked
  // "+s" is from the first tap, "-s" from the tap once deselectable was set, and "+t" from the
  // selection by index. The tap that changed nothing and the refused one are absent.
  EXPECT_EQ(heard, (std::vector<std::string>{"+s", "-s", "+t"}));
}

TEST_F(CardListTest, RefusesSelectionsOutsideTheList) {
  UICardList& list = MakeList(UICardList::Selection::Single, selected, deselected);
  UICardList& other = MakeList(UICardList::Selection::Single);
  list.Bind({Owned("a", Knight)});
  other.Bind({Owned("z", Knight)});
  // With a single item 0 is the one valid index, so -1 and 1 are the nearest misses on either
  // side.
  EXPECT_FALSE(list.Select(-1));
  EXPECT_FALSE(list.Select(1));
  EXPECT_FALSE(list.Select(std::string("missing")));
  EXPECT_FALSE(list.Select(nullptr, true));
  // A live item is not enough: it has to belong to this list.
  EXPECT_FALSE(list.Select(other.Items()[0], true));
  EXPECT_TRUE(heard.empty());
  // Two of the calls above were taps, and a refused tap must stay silent too.
  EXPECT_TRUE(sounds.empty());
}

TEST_F(CardListTest, ATapOnAnItemSelectsItUnlessThePointerDrags) {
  UICardList& list = MakeList(UICardList::Selection::Single, selected, deselected);
  list.Bind({Owned("a", Knight)});
  UICardListItem& item = *list.Items()[0];
  eng::PointerEventData drag;
  drag.dragging = true;
  item.OnPointerClick(drag);
  EXPECT_TRUE(heard.empty());

  harness.Step();
  // The step before gives the new item a frame to be placed, and the step after handles the tap.
  // The point (960, 540) lies on the item and (10, 10) beside it, as the two raycasts below
  // confirm.
  pointer.Tap({960.0f, 540.0f});
  harness.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"+a"}));
  EXPECT_TRUE(Shown(item.selectedStateObj));
  eng::PointerEventData at;
  at.position = {960.0f, 540.0f};
  EXPECT_EQ(list.Raycast(at), &item);
  at.position = {10.0f, 10.0f};
  EXPECT_EQ(list.Raycast(at), nullptr);
}

TEST_F(CardListTest, ClearingRecyclesItemsWithoutDeselectEvents) {
  UICardList& list = MakeList(UICardList::Selection::Single, selected, deselected);
  list.Bind({Owned("a", Knight), Owned("b", Archer)});
  list.Select(1);
  // Stays usable after Clear, because the item is put aside for reuse and not destroyed.
  UICardListItem* b = list.Items()[1];
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.RecycledCount(), 2u);
  EXPECT_EQ(b->Source(), Core::Card::Null);
  EXPECT_FALSE(b->GetGameObject().ActiveSelf());
  EXPECT_EQ(heard, (std::vector<std::string>{"+b"}));
  list.Bind({Owned("c", Knight)});
  // Either of the two recycled items may serve "c", so the selected look has to be gone from the
  // one that showed "b" as well.
  EXPECT_FALSE(Shown(list.Items()[0]->selectedStateObj));
}

}  // namespace
