/*
 * Drives the loot-box screen from a tap to the request it sends, and from the server's answer to
 * the reveal. One fixture builds the view on a canvas and reads its labels, buttons and badges;
 * the other installs the screens and steps time through the reveal popup, closing new-hero popups
 * as they hold it up. Both share the world's session, with five normal and one premium ad views
 * watched, and the list of sent requests, which loops clear between rounds. Time moves when the
 * harness steps, so checks after an ad or a delay step first.
 */
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/hud/UIBadge.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/LocalizationUtils.h"
#include "app/startup/AppScenes.h"
#include "app/views/ViewManager.h"
#include "net/GameClient.h"
#include "screens/lootbox/LootBoxView.h"
#include "screens/lootbox/LootBoxWorld.h"
#include "screens/lootbox/UILootBoxGuidePopup.h"
#include "screens/lootbox/UILootBoxOpenResultPopup.h"
#include "screens/lootbox/UINewHeroPopup.h"

namespace {

using Strings = std::vector<std::string>;
using Kinds = std::vector<Protocol::LootBox>;
using TextQueue = std::deque<std::string>;

// Shows the view the way the app does: create, activate, initialise, show. The tests start from a
// visible view, and CleanUp runs in the destructor while the world beneath it still exists,
// because a derived destructor runs before its base's.
class LootBoxViewTest : public LootBoxWorld {
 protected:
  LootBoxViewTest() : view(LootBoxView::Create(canvas.GetTransform())) {
    view.GetGameObject().SetActive(true);
    view.OnInitialize();
    view.Show();
  }
  ~LootBoxViewTest() override { view.CleanUp(); }

  // The six labels compared as one value, so a case states the whole face of the view and a change
  // in an unrelated label fails too. Shown() fills them by position, so the order here and there
  // must match.
  struct Labels {
    std::string normal, normal10, premium, premium10, normalAds, premiumAds;
    bool operator==(const Labels&) const = default;
  };
  Labels Shown() const {
    return {view.normalBoxCostText->GetText(),    view.normal10BoxCostText->GetText(),
            view.premiumBoxCostText->GetText(),   view.premium10BoxCostText->GetText(),
            view.remainedNormalBoxAdViewCount->GetText(), view.remainedPremiumBoxAdViewCount->GetText()};
  }

  // Must stay declared before view: members are initialised in declaration order, and view's
  // initialiser uses the canvas's transform.
  eng::Canvas& canvas = eng::UIBuilder::CreateCanvas("Views");
  LootBoxView& view;
};

// Views left are the daily limit minus those watched. The world starts at five of five normal and
// one of two premium, which gives (0/5) and (1/2) before any event is raised.
TEST_F(LootBoxViewTest, PricesAreGroupedAndAdViewsLeftFollowTheSessionOnEveryCurrencyChangeAndOpening) {
  EXPECT_EQ(Shown(), (Labels{"100", "1,000", "2,500", "25,000", "(0/5)", "(1/2)"}));

  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. The payloads 3 and 9
    // do not reach the labels: the coin case shows (3/5) because 5 - 2 = 3.
    void (*raise)();
    int normalWatched, premiumWatched;
    Labels expected;
  };
  // The crystal case watches more than the limit, 6 of 5 and 3 of 2, and pins that the view shows
  // the negative remainder, -1 in both, instead of stopping at zero.
  const Case cases[] = {
      {"coin", [] { EventBus::Instance().coinChanged.Raise(3); }, 2, 0,
       {"100", "1,000", "2,500", "25,000", "(3/5)", "(2/2)"}},
      {"crystal", [] { EventBus::Instance().crystalChanged.Raise(9); }, 6, 3,
       {"100", "1,000", "2,500", "25,000", "(-1/5)", "(-1/2)"}},
      {"opening", [] { EventBus::Instance().lootBoxOpened.Raise(Protocol::OpenLootBoxRes()); }, 1, 1,
       {"100", "1,000", "2,500", "25,000", "(4/5)", "(1/2)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counts go in before the event is raised, so the refresh it causes reads the new numbers.
    session().SetNormalLootBoxAdViewCount(c.normalWatched);
    session().SetPremiumLootBoxAdViewCount(c.premiumWatched);
    c.raise();
    EXPECT_EQ(Shown(), c.expected);
  }
}

// The button of that name on the box's panel.
eng::GameObject& BoxButton(const LootBoxView& view, const std::string& box, const std::string& button) {
  // The panel is looked up first because both boxes have buttons of the same names, such as Open1;
  // a search from the view's root could return the other box's button.
  const eng::Transform* panel = view.GetTransform().FindRecursive(box + "Box");
  const eng::Transform* found = panel ? panel->FindRecursive(button) : nullptr;
  // A throw, since gtest's ASSERT macros cannot be used in a function that returns a value. The
  // test framework reports the exception as a failure with this text.
  if (!found) throw std::logic_error("no button " + box + "/" + button);
  return found->GetGameObject();
}

// Every button is tapped twice. Answering No must leave nothing sent, and the second tap must ask
// again, with Yes sending exactly one request of the button's own kind. The one and ten buttons of
// a box share a question, so the kind is what tells them apart.
TEST_F(LootBoxViewTest, PayButtonsAskTheirQuestionAndOpenOnlyOnYes) {
  struct Case {
    const char* box;
    const char* button;
    Protocol::LootBox kind;
    const char* question;
  };
  const Case cases[] = {
      {"Normal", "Open1", Protocol::Normal1WithPay, "CONTEXT_MESSAGE_POPUP_OPEN_NORMAL_LOOTBOX"},
      {"Normal", "Open10", Protocol::Normal10WithPay, "CONTEXT_MESSAGE_POPUP_OPEN_NORMAL_LOOTBOX"},
      {"Premium", "Open1", Protocol::Premium1WithPay, "CONTEXT_MESSAGE_POPUP_OPEN_PREMIUM_LOOTBOX"},
      {"Premium", "Open10", Protocol::Premium10WithPay, "CONTEXT_MESSAGE_POPUP_OPEN_PREMIUM_LOOTBOX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + "/" + c.button);
    Tap(BoxButton(view, c.box, c.button));
    EXPECT_EQ(YesNoText(), Text(c.question));
    ASSERT_TRUE(AnswerYesNo(UIMessagePopup::Result::No));
    EXPECT_TRUE(sent.empty());

    Tap(BoxButton(view, c.box, c.button));
    ASSERT_TRUE(AnswerYesNo(UIMessagePopup::Result::Yes));
    EXPECT_EQ(SentKinds(), Kinds{c.kind}) << "no check of the price on the client";
    // SentKinds walks the whole list, so without this the next round would also see this round's
    // request.
    sent.clear();
  }
}

// Covers the three ways an ad button can go: no views left gives a toast and no ad, an earned
// reward sends the request, and an ad closed early gives an error and no request.
TEST_F(LootBoxViewTest, AdButtonsNeedViewsLeftThenOpenOnTheEarnedRewardOrShowWhyNot) {
  PlaceAdMob();
  // Normal: all five watched.
  Tap(BoxButton(view, "Normal", "OpenWithAd"));
  // The ad and the toast are handled over later frames, so the outcome is read after a few steps
  // and not straight after the tap.
  harness().Step(3);
  EXPECT_EQ(Toasts(), TextQueue{Text("ALERTER_NOT_ENOUGH_AD_VIEW_COUNT")});
  EXPECT_EQ(ads->AdCount(), 0u);
  EXPECT_TRUE(sent.empty());

  // Premium: one of two left.
  Tap(BoxButton(view, "Premium", "OpenWithAd"));
  EXPECT_TRUE(sent.empty()) << "not before the reward";
  harness().Step(3);
  ASSERT_EQ(ads->AdCount(), 1u);
  EXPECT_EQ(ads->UnitId(0), "premium-android");
  // Two a day minus one watched leaves one, so the ad runs and the request carries the ad kind,
  // not the pay kind.
  EXPECT_EQ(SentKinds(), Kinds{Protocol::Premium1WithAd});
  sent.clear();

  // From here the ad closes without a reward. The earlier request was not answered, so the session
  // still has one premium view left and this tap gets as far as the ad again.
  ads->ScriptOutcome(sdk::AdOutcome::ClosedOnly);
  Tap(BoxButton(view, "Premium", "OpenWithAd"));
  harness().Step(3);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(ErrorShown(), Text("ERROR_AdWatchCanceled"));
}

// The world has one tier-1 hero, two of tier 2, one of tier 3 and two of tier 4. Of the last pair,
// the Dragon needs league tier 3 and the Ghost is hidden, so tier 4 counts 0 at league tier 0 and
// 1 at league tier 3.
TEST_F(LootBoxViewTest, GuideCountsTheHeroesTheLeagueUnlocksAndShowsMissingTiersAsZero) {
  struct Case {
    int highestTier;
    Strings counts;
  };
  for (const Case& c : {Case{0, {"1", "2", "1", "0"}}, Case{3, {"1", "2", "1", "1"}}}) {
    SCOPED_TRACE(c.highestTier);
    session().SetHighestTier(c.highestTier);
    Tap(BoxButton(view, "Normal", "Guide"));
    UILootBoxGuidePopup* guide = Open<UILootBoxGuidePopup>();
    ASSERT_NE(guide, nullptr);
    const Localization& texts = Localization::Current();
    const auto count = [&texts](const std::string& n) {
      // The text takes a number, while the cases hold their counts as strings, hence the
      // conversion.
      return texts.GetFormat("CONTEXT_LOOTBOX_GUIDE_POPUP_HERO_COUNT", std::stoi(n));
    };
    EXPECT_EQ(guide->t1CountText->GetText(), count(c.counts[0]));
    EXPECT_EQ(guide->t2CountText->GetText(), count(c.counts[1]));
    EXPECT_EQ(guide->t3CountText->GetText(), count(c.counts[2]));
    EXPECT_EQ(guide->t4CountText->GetText(), count(c.counts[3])) << "the hidden hero is never counted";

    // The normal box's reward rows supply these figures: tier 1 has chance 100 and 4 to 6 cards.
    // There is no row for tier 3, so its title falls back to 0 and 0 and its chance to 0%.
    EXPECT_EQ(guide->t1TitleText->GetText(), texts.GetFormat("CONTEXT_LOOTBOX_GUIDE_POPUP_T1_CARD", 4, 6));
    EXPECT_EQ(guide->t1ChanceText->GetText(), "100%");
    EXPECT_EQ(guide->t3TitleText->GetText(), texts.GetFormat("CONTEXT_LOOTBOX_GUIDE_POPUP_T3_CARD", 0, 0));
    EXPECT_EQ(guide->t3ChanceText->GetText(), "0%");
    EXPECT_EQ(guide->t4ChanceText->GetText(), "2%");
    EXPECT_EQ(guide->goldTitleText->GetText(), texts.GetFormat("CONTEXT_LOOTBOX_GUIDE_POPUP_GOLD", 80, 150));
    // The guide is closed and given two frames to go, so the next round's Open finds the guide
    // built for the new league tier.
    guide->Close();
    harness().Step(2);
  }
}

TEST_F(LootBoxViewTest, PreferredHeroButtonOpensTheEditorThroughItsLink) {
  int opened = 0;
  // The button runs whatever this link holds, so a counter in its place shows that one tap makes
  // one call, without the editor itself.
  ScreenLinks::preferredCardsPopup = [&opened] { ++opened; };
  Tap(Child(view, "SetPreferredHero"));
  EXPECT_EQ(opened, 1);
}

// Install connects the openers that the tests rely on, such as the new-hero link, and ClearParts
// undoes the scene registration so that later tests start without it.
class LootBoxRevealTest : public LootBoxWorld {
 protected:
  LootBoxRevealTest() { LootBoxScreens::Install(); }
  ~LootBoxRevealTest() override { AppScenes::ClearParts(); }

  // The card types on the reveal's tiles, in order.
  static std::vector<int> Tiles(const UILootBoxOpenResultPopup& popup) {
    std::vector<int> types;
    for (const UICardListItem* item : popup.cardList->Items()) types.push_back(item->Source().type);
    return types;
  }
  // False both for an empty handle and for an inactive object, so a negative check does not prove
  // that the object exists.
  static bool Shown(const eng::Handle<eng::GameObject>& object) { return object && object->ActiveSelf(); }
  static bool ButtonsShown(const UILootBoxOpenResultPopup& popup) {
    return popup.againButton->GetGameObject().ActiveSelf() && popup.exitButton->GetGameObject().ActiveSelf();
  }
  // Runs the reveal until it stops for a new hero or ends.
  void RunReveal(const UILootBoxOpenResultPopup& popup) {
    // The limit of 200 steps of 0.05 seconds, ten seconds in all, makes a stuck reveal end in a
    // failed check and not in a hang. The conditions are tested before stepping, so a call while a
    // hero is still waiting passes no time.
    for (int i = 0; i < 200 && !popup.IsWaitingForNewHero() && !ButtonsShown(popup); ++i) harness().StepSeconds(0.05);
  }
  // An ASSERT here leaves this helper and not the test that called it. The step afterwards gives
  // the reveal a frame to take up the close.
  void CloseNewHero() {
    UINewHeroPopup* hero = Open<UINewHeroPopup>();
    ASSERT_NE(hero, nullptr);
    hero->Close();
    harness().Step();
  }
};

TEST_F(LootBoxRevealTest, AnOpeningsAnswerRevealsCardsStopsOncePerNewHeroAndEndsWithTheGold) {
  // The request is made directly and kept in sent, so that the test can answer that very request
  // below.
  sent.push_back(GameClient::Instance().OpenLootBox(Protocol::Normal10WithPay));
  Protocol::OpenLootBoxRes answer;
  answer.set_type(Protocol::Normal10WithPay);
  // Touching a message field through its mutable accessor marks it as present, so the answer
  // carries both records even though they are empty.
  answer.mutable_dailyrecord();
  answer.mutable_totalrecord();
  const auto card = [&answer](const std::string& id, int type, int level, int exp) {
    auto& updated = *answer.add_updatedcards();
    updated.set_id(id);
    updated.set_type(type);
    updated.set_level(level);
    updated.set_exp(exp);
  };
  // The session holds the Knight at 7 experience; the reward of 5 brings it to the 12 stated here.
  // The other three are not owned yet, which is what makes them new heroes.
  card("c-knight", Knight, 2, 12);
  card("c-archer", Archer, 1, 3);
  card("c-giant", Giant, 1, 1);
  card("c-dragon", Dragon, 1, 1);
  const auto reward = [&answer](int category, int point, int type, int exp) {
    auto& r = *answer.add_rewards();
    r.set_category(category);
    r.set_point(point);
    r.set_cardtype(type);
    r.set_cardexp(exp);
  };
  // The gold stands third on purpose: it must take no tile and wait for the end. The Archer comes
  // twice, with 2 and 1 adding up to its 3 experience, to show that a hero is announced once.
  reward(4, 0, Knight, 5);
  reward(4, 0, Archer, 2);
  reward(1, 1234, 0, 0);
  reward(4, 0, Giant, 1);
  reward(4, 0, Archer, 1);
  reward(4, 0, Dragon, 1);
  Answer(*sent[0], answer);

  UILootBoxOpenResultPopup* popup = Open<UILootBoxOpenResultPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->titleText->GetText(), Text("CONTEXT_NORMAL_LOOT_BOX_RESULT"));
  EXPECT_FALSE(ButtonsShown(*popup));
  EXPECT_FALSE(Shown(popup->goldObjRoot));

  struct Stop {
    int hero;
    std::vector<int> tiles;
  };
  // The tiles expected at each halt include the card that caused it. The owned Knight causes none,
  // and the second Archer passes without one on the way to the Dragon, so the last stop has five
  // tiles.
  const Stop stops[] = {{Archer, {Knight, Archer}}, {Giant, {Knight, Archer, Giant}},
                        {Dragon, {Knight, Archer, Giant, Archer, Dragon}}};
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.hero);
    RunReveal(*popup);
    ASSERT_TRUE(popup->IsWaitingForNewHero());
    EXPECT_EQ(Open<UINewHeroPopup>()->CardType(), stop.hero);
    EXPECT_EQ(Tiles(*popup), stop.tiles);
    // A second is many reveal steps long, so an unheld reveal would have added tiles by now.
    harness().StepSeconds(1.0);
    EXPECT_EQ(Tiles(*popup), stop.tiles) << "held until the new-hero popup closes";
    CloseNewHero();
  }
  RunReveal(*popup);
  EXPECT_TRUE(ButtonsShown(*popup));
  EXPECT_TRUE(Shown(popup->goldObjRoot));
  harness().StepSeconds(0.6);
  EXPECT_EQ(popup->goldRewardText->GetText(), "+1,234");

  // The tiles show the cards as the opening left them, with what it added.
  const UICardListItem* knight = popup->cardList->Items()[0];
  EXPECT_EQ(knight->Source()._id, "c-knight");
  EXPECT_EQ(knight->Source().level, 2);
  // The tile's card has the total after the opening, 12, while the label beside it shows what this
  // opening added, 5.
  EXPECT_EQ(knight->Source().exp, 12);
  EXPECT_EQ(knight->addExpText->GetText(), "+5");
  // One effect per tile, chosen by the card's tier, so the repeated Archer spawns the tier-2
  // effect a second time.
  EXPECT_EQ(fxPool.spawned, (Strings{"Fx/CardFrame/Tier1", "Fx/CardFrame/Tier2", "Fx/CardFrame/Tier3",
                                     "Fx/CardFrame/Tier2", "Fx/CardFrame/Tier4"}));
}

// The buttons are absent at 0.2 seconds and present at 0.3, which brackets the delay. The second
// Show reuses the same popup, so the gold left visible by the first must be hidden again.
TEST_F(LootBoxRevealTest, RewardsWithoutCardsGoStraightToTheGoldAndWithoutGoldOnlyToTheButtons) {
  UILootBoxOpenResultPopup& popup = UILootBoxOpenResultPopup::Show(Protocol::Premium1WithAd, {Gold(80)}, {});
  EXPECT_EQ(popup.titleText->GetText(), Text("CONTEXT_PREMIUM_LOOT_BOX_RESULT"));
  harness().StepSeconds(0.2);
  EXPECT_FALSE(ButtonsShown(popup)) << "one delay first";
  harness().StepSeconds(0.1);
  EXPECT_TRUE(ButtonsShown(popup));
  EXPECT_TRUE(Shown(popup.goldObjRoot));

  UILootBoxOpenResultPopup::Show(Protocol::Normal1WithPay, {}, {});
  EXPECT_FALSE(Shown(popup.goldObjRoot)) << "hidden again for the next reveal";
  RunReveal(popup);
  EXPECT_TRUE(ButtonsShown(popup));
  EXPECT_FALSE(Shown(popup.goldObjRoot));
  EXPECT_FALSE(Shown(popup.goldFx));
}

// The first opening is held at the Archer with a Giant still to come. Showing a second opening
// replaces it, yet the Archer's popup is still open, and closing that late must not restart the
// replaced sequence.
TEST_F(LootBoxRevealTest, ShownAgainWhileHeldTheEarlierNewHeroPopupCannotResumeTheOldReveal) {
  UILootBoxOpenResultPopup& popup = UILootBoxOpenResultPopup::Show(
      Protocol::Normal1WithPay, {CardReward(Archer, 1), CardReward(Giant, 1)}, {Core::Card{"c-a", "u1", Archer, 1, 1}});
  RunReveal(popup);
  ASSERT_TRUE(popup.IsWaitingForNewHero());

  // Comparing addresses shows that an open popup is reused and not stacked.
  EXPECT_EQ(&UILootBoxOpenResultPopup::Show(Protocol::Premium1WithPay, {CardReward(Knight, 2)}, {}), &popup);
  RunReveal(popup);
  EXPECT_EQ(Tiles(popup), std::vector<int>{Knight});
  CloseNewHero();
  harness().StepSeconds(1.0);
  EXPECT_EQ(Tiles(popup), std::vector<int>{Knight}) << "the Giant of the earlier opening never comes";
}

TEST_F(LootBoxRevealTest, TheMainScenesPartPutsTheViewUnderTheViewManager) {
  ViewManager& manager = eng::UIBuilder::CreateCanvas("Views").GetGameObject().AddComponent<ViewManager>();
  // Build runs once the canvas with the manager exists, and Initialize comes after Build so that
  // the new view is there to be found.
  LootBoxScreens::Build();
  manager.Initialize();
  const View* view = manager.FindView(ViewType::LootBox);
  ASSERT_NE(view, nullptr);
  EXPECT_NE(dynamic_cast<const LootBoxView*>(view), nullptr);
}

TEST(LootBoxRevealTitle, AKindWithoutANameIsNamedByItsNumber) {
  const Localization& texts = Localization::Current();
  // The value 7 stands for a kind the client has no name for, such as one added on the server. The
  // last check shows that an ad kind shares the title of its box.
  EXPECT_EQ(UILootBoxOpenResultPopup::TitleOf(static_cast<Protocol::LootBox>(7)),
            texts.GetFormat("CONTEXT_???_LOOT_BOX_RESULT", 7));
  EXPECT_EQ(UILootBoxOpenResultPopup::TitleOf(Protocol::Normal1WithAd), texts.Get("CONTEXT_NORMAL_LOOT_BOX_RESULT"));
}

TEST_F(LootBoxRevealTest, AgainSendsAPayKindAtOnceAndAnAdKindOnlyWithViewsLeft) {
  PlaceAdMob();
  struct Case {
    Protocol::LootBox kind;
    int normalWatched;
    bool closes;
    Kinds sent;
    std::size_t ads;
  };
  // With five normal views watched, a pay kind still goes out, since it ignores the count. The ad
  // kind is refused at five watched and passes at four, where one view is left.
  const Case cases[] = {
      {Protocol::Premium10WithPay, 5, true, {Protocol::Premium10WithPay}, 0},
      {Protocol::Normal1WithAd, 5, false, {}, 0},
      {Protocol::Normal1WithAd, 4, true, {Protocol::Normal1WithAd}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    session().SetNormalLootBoxAdViewCount(c.normalWatched);
    // The ad count keeps growing across the rounds, so the check takes the difference.
    const std::size_t adsBefore = ads->AdCount();
    UILootBoxOpenResultPopup& popup = UILootBoxOpenResultPopup::Show(c.kind, {}, {});
    RunReveal(popup);
    Tap(popup.againButton->GetGameObject());
    EXPECT_EQ(YesNoText(), Text("CONTEXT_MESSAGE_POPUP_OPEN_LOOTBOX_AGAIN"));
    ASSERT_TRUE(AnswerYesNo(UIMessagePopup::Result::No));
    EXPECT_FALSE(popup.IsClosed());

    Tap(popup.againButton->GetGameObject());
    ASSERT_TRUE(AnswerYesNo(UIMessagePopup::Result::Yes));
    harness().Step(3);
    EXPECT_EQ(SentKinds(), c.sent);
    EXPECT_EQ(ads->AdCount() - adsBefore, c.ads);
    EXPECT_EQ(Open<UILootBoxOpenResultPopup>() == nullptr, c.closes);
    if (!c.closes) {
      EXPECT_EQ(Toasts().back(), Text("ALERTER_NOT_ENOUGH_AD_VIEW_COUNT"));
    }
    // A refused round leaves the popup open; it is closed here so that the next round starts with
    // its own.
    if (UILootBoxOpenResultPopup* open = Open<UILootBoxOpenResultPopup>()) open->Close();
    harness().Step(2);
    sent.clear();
  }
}

// The link returns the popup it opened as its base type, and that must be the one on screen. The
// Archer is tier 2, which gives both the T2 label and the palette entry looked up below.
TEST_F(LootBoxRevealTest, NewHeroPopupShowsTheCardAndServesTheRewardPopupsLink) {
  ASSERT_TRUE(ResultLinks::newHeroPopup);
  UIPopup* opened = ResultLinks::newHeroPopup(Archer);
  UINewHeroPopup* hero = Open<UINewHeroPopup>();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(opened, hero);
  EXPECT_EQ(hero->nameText->GetText(), LocalizationUtils::MakeCardName(Archer));
  EXPECT_EQ(hero->tierText->GetText(), "T2");
  EXPECT_EQ(hero->roleText->GetText(), LocalizationUtils::MakeCardRole(Archer));
  EXPECT_EQ(hero->cardImage->Type(), Archer);
  ASSERT_TRUE(hero->colorPalette);
  const CardColorPalette::Data colours = hero->colorPalette->Find(2);
  EXPECT_EQ(hero->nameBgImage->GetColor(), eng::Color(colours.nameBg.r, colours.nameBg.g, colours.nameBg.b, colours.nameBg.a));
}

}  // namespace

TEST_F(LootBoxViewTest, EachPayButtonsBadgeLightsWhileThePlayerCanAffordItsBoxes) {
  const auto lit = [this](const char* box, const char* button) {
    const eng::Transform* badge = BoxButton(view, box, button).GetTransform().Find("Badge");
    if (badge == nullptr) throw std::logic_error(std::string("no badge on ") + box + "/" + button);
    return badge->GetGameObject().GetComponent<UIBadge>()->dot->ActiveSelf();
  };
  struct Case {
    int coin, crystal;
    bool normal1, normal10, premium1, premium10;
  };
  // One normal box costs 100 coins, one premium box 2,500 crystals.
  const Case cases[] = {
      {99, 2499, false, false, false, false},
      {100, 2500, true, false, true, false},
      {999, 24999, true, false, true, false},
      {1000, 25000, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.coin) + " coins, " + std::to_string(c.crystal) + " crystals");
    // No frame is stepped before the checks, so the badges must follow the setters at once.
    session().SetCoin(c.coin);
    session().SetCrystal(c.crystal);
    EXPECT_EQ(lit("Normal", "Open1"), c.normal1);
    EXPECT_EQ(lit("Normal", "Open10"), c.normal10);
    EXPECT_EQ(lit("Premium", "Open1"), c.premium1);
    EXPECT_EQ(lit("Premium", "Open10"), c.premium10);
  }
  EXPECT_EQ(BoxButton(view, "Normal", "OpenWithAd").GetTransform().Find("Badge"), nullptr);
}
