/*
 * Tests what a player sees after a battle: the result texts, the popups for ranked, cooperative
 * and custom battles, the promotion popup and the reward popup. The text tests call ResultTexts
 * directly, while the popup tests fill a server result by hand, show it and read the widgets. A
 * ranked result reveals its parts over time and can then open a promotion; a reward can lead on to
 * one new-hero popup after another. Effects and the new-hero popup are replaced by fakes that
 * record what was asked of them. The fixture sets global links and a global pool, and its
 * destructor removes them.
 */
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/AppGameUi.h"
#include "app/ui/UIOverlays.h"
#include "app/ui/UIPopupManager.h"
#include "app/widgets/UIFxPool.h"
#include "foundation/presentation/FxTable.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "platform/engine/Template.h"
#include "screens/cards/CardWorld.h"
#include "screens/results/ResultLinks.h"
#include "screens/results/ResultScreens.h"
#include "screens/results/ResultTexts.h"
#include "screens/results/UIBattleResultPopup.h"
#include "screens/results/UICoopBattleResultPopup.h"
#include "screens/results/UICustomBattleResultPopup.h"
#include "screens/results/UIPromotePopup.h"
#include "screens/results/UIRewardPopup.h"

namespace {

std::string RankText(int rank) { return Localization::Current().GetFormat("CONTEXT_RANK_TEXT", rank); }

TEST(ResultTexts, RankLpTrophyAndCoopTexts) {
  // Rank takes the old value first, and a smaller number is a gain: 12 to 9 reads (+3). An old
  // rank of 0 leaves nothing to compare and gives (-); a new rank of 0 is outside the list. Lp
  // also takes the old value first, but Trophy takes the new one first: 1234 against 1200 is
  // (+34).
  struct Case {
    std::string actual;
    std::string expected;
  } cases[] = {
      {ResultTexts::Rank(0, 5), RankText(5) + " (-)"},
      {ResultTexts::Rank(12, 9), RankText(9) + " (+3)"},
      {ResultTexts::Rank(9, 12), RankText(12) + " (-3)"},
      {ResultTexts::Rank(7, 7), RankText(7) + " (-)"},
      {ResultTexts::Rank(0, 0), Localization::Current().Get("CONTEXT_OUTSIDE_RANK")},
      {ResultTexts::Rank(4, 0), Localization::Current().Get("CONTEXT_OUTSIDE_RANK")},
      {ResultTexts::Lp(100, 85), "85LP (-15)"},
      {ResultTexts::Lp(85, 85), "85LP (-)"},
      {ResultTexts::Lp(85, 100), "100LP (+15)"},
      {ResultTexts::RankAndLp(12, 9, 85, 85), RankText(9) + " (+3)\n85LP (-)"},
      {ResultTexts::Trophy(1234, 1200), "1234 (+34)"},
      {ResultTexts::TierName(2), LocalizationUtils::MakeLeagueTierName(2)},
      {ResultTexts::TierName(99), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// The cooperative texts in both languages: the score never shows below zero, and the record counts
// the waves cleared, one less than the wave reached.
TEST(ResultTexts, CoopTextsInEachLanguage) {
  // Load changes the texts of the one shared object, so a copy is kept and written back at the
  // end. The checks in the loop are EXPECT, which do not leave the test early, so that last line
  // is reached.
  const Localization saved = Localization::Current();
  struct Case {
    std::string_view language;
    std::string rank, noScore, record;
  } cases[] = {
      {Localization::Korean, "3위 | 12,345점", "0점", "WAVE5 클리어 | 12,345점"},
      {Localization::English, "Rank 3 | 12,345 pts", "0 pts", "Wave 5 cleared | 12,345 pts"},
  };
  for (const Case& c : cases) {
    Localization::Current().Load(c.language);
    EXPECT_EQ(ResultTexts::CoopRank(3, 12345), c.rank) << c.language;
    // Without a positive score the record drops its wave part, so wave 6 with 0 and wave 1 with -5
    // give the same text.
    EXPECT_EQ(ResultTexts::CoopRecord(6, 0), c.noScore) << c.language;
    EXPECT_EQ(ResultTexts::CoopRecord(1, -5), c.noScore) << c.language;
    EXPECT_EQ(ResultTexts::CoopRecord(6, 12345), c.record) << c.language;
  }
  Localization::Current() = saved;
}

// A stand-in for the new-hero popup of the loot-box screens.
class FakeNewHeroPopup : public UIPopup {
 public:
  // The fixture registers the template under this name, which lets the popup manager create the
  // popup.
  static constexpr std::string_view ClassName = "FakeNewHeroPopup";
  // Set by the fixture's link after creation, so a test can tell which hero the popup stands for.
  int type = 0;
};

// Effects handed out, by template name.
class FakeFxPool : public UIFxPool {
 public:
  // Keeps the order of spawning, and Return does not shorten it, so it still counts effects that
  // have ended.
  std::vector<std::string> spawned;
  // Hands back a bare object named after the template, so the caller has something to hold and
  // return without a real effect. The position is ignored.
  eng::GameObject* Spawn(const TemplateRef& fx, eng::Vector3) override {
    spawned.push_back(fx.Name());
    return &eng::GameObject::Create(fx.Name());
  }
  void Return(eng::GameObject& instance) override { eng::Object::Destroy(instance); }
};

class ResultPopupsTest : public CardWorld {
 protected:
  ResultPopupsTest() {
    UIFxPool::Install(fxPool, fxPoolLife.Token());
    Protocol::LoginRes login;
    auto& data = *login.mutable_logindata();
    data.mutable_user()->set_id("me");
    data.mutable_totalrecord();
    data.mutable_dailyrecord();
    // Bind comes before the season record, which reads its season number from the session.
    session().Bind(login);
    Core::SeasonRecord season;
    season.userId = "me";
    season.season = session().Season();
    // This is the old trophy count. A result carries only the new one, 140, so the popup shows
    // (+40).
    season.trophy = 100;
    session().UpdateSeasons({season});
    UIOverlays::RegisterTemplates();
    UIOverlays::Build();
    ResultScreens::RegisterTemplates();
    // Clears links left from before; it has to come ahead of the assignment of newHeroPopup below,
    // which it would otherwise drop.
    ResultLinks::Reset();
    eng::Template::Register(UIPopupManager::TemplatePath(FakeNewHeroPopup::ClassName), [](eng::GameObject& root) {
      root.AddComponent<eng::RectTransform>();
      root.AddComponent<FakeNewHeroPopup>();
    });
    ResultLinks::newHeroPopup = [this](int type) -> UIPopup* {
      auto& popup = UIPopupManager::Require().Create<FakeNewHeroPopup>();
      popup.type = type;
      // Noted on creation, so heroes whose popups have closed since stay in the record.
      newHeroes.push_back(type);
      return &popup;
    };
    subscriptions.Add(EventBus::Instance().popupOpened.Subscribe([this](const std::string& key) { opened.push_back(key); }));
    harness.Step();
  }
  // Removes what would outlive the fixture: the pool, the link whose lambda holds this, and the
  // openers that ResultScreens::Install fills.
  ~ResultPopupsTest() override {
    UIFxPool::Uninstall();
    ResultLinks::Reset();
    AppGameUi::ResultOpeners() = {};
  }

  // The rank improves from 12 to 9 while the points fall from 100 to 85, so one result covers both
  // signs. The coin gain of 0 must still give a reward row.
  static Protocol::GetBattleResultRes Result(bool win, int oldTier, int newTier) {
    Protocol::GetBattleResultRes result;
    result.set_type("Dual");
    result.set_iswin(win);
    result.set_newtrophy(140);
    result.set_oldrank(12);
    result.set_newrank(9);
    result.set_oldlp(100);
    result.set_newlp(85);
    result.set_oldtier(oldTier);
    result.set_newtier(newTier);
    result.set_inccoin(0);
    return result;
  }
  static Core::GameResource Resource(GameResourceCategory category, int point, int cardType = 0, int cardExp = 0) {
    Core::GameResource resource;
    resource.category = category;
    resource.point = point;
    resource.cardType = cardType;
    resource.cardExp = cardExp;
    return resource;
  }
  // A handle whose object is gone counts as inactive instead of being dereferenced.
  static bool Active(const eng::Handle<eng::GameObject>& object) { return object.Get() && object->ActiveSelf(); }
  // The shown amount of the one context of an item that is active.
  static std::string ShownAmount(const UIRewardListItem& item) {
    // An active context without an amount label gives an empty text, which keeps it apart from an
    // item with no active context at all.
    for (const auto& context : item.contexts) {
      if (context.root->ActiveSelf()) return context.amountText ? context.amountText->GetText() : "";
    }
    return "<none>";
  }

  FakeFxPool fxPool;
  // Gives the token with which the pool is installed. Declared after the pool, it is destroyed
  // first, while the pool still exists.
  eng::LifetimeSource fxPoolLife;
  std::vector<int> newHeroes;
  std::vector<std::string> opened;
  // Declared last and so destroyed first: the subscribed handler writes to opened, which has to
  // exist as long as the handler does.
  EventSubscriptions subscriptions;
};

TEST_F(ResultPopupsTest, RankedResultFillsItsTextsAndACoinRewardEvenOfZero) {
  UIBattleResultPopup& popup = UIBattleResultPopup::Show(Result(true, 2, 2), false);
  EXPECT_TRUE(Active(popup.winStateObj));
  EXPECT_FALSE(Active(popup.loseStateObj));
  EXPECT_EQ(popup.trophyText->GetText(), "140 (+40)");
  EXPECT_EQ(popup.rankText->GetText(), RankText(9) + " (+3)\n85LP (-15)");
  EXPECT_EQ(popup.tierText->GetText(), LocalizationUtils::MakeLeagueTierName(2));
  ASSERT_EQ(popup.rewardList->Count(), 1u);
  const UIRewardListItem& coin = *popup.rewardList->Items()[0];
  EXPECT_EQ(coin.Source().category, GameResourceCategory::Coin);
  EXPECT_EQ(ShownAmount(coin), "0");
  EXPECT_EQ(opened.back(), "popup-win");

  // Show fills the popup that is already open, so the reference from the first call also sees the
  // second result.
  UIBattleResultPopup::Show(Result(false, 2, 2), false);
  EXPECT_TRUE(Active(popup.loseStateObj));
  EXPECT_EQ(opened.back(), "popup-lose");
}

TEST_F(ResultPopupsTest, RankedResultRevealsItsStepsInTurnThenOpensThePromotion) {
  UIBattleResultPopup& popup = UIBattleResultPopup::Show(Result(true, 2, 3), false);
  // All four steps start hidden. At 0.3 s only the first shows, at 2.6 s the last one does too,
  // and at 3.1 s, past the end of the sequence, the promotion is open.
  ASSERT_EQ(popup.sequence.size(), 4u);
  for (const auto& step : popup.sequence) EXPECT_FALSE(step->ActiveSelf());
  harness.StepSeconds(0.3);
  EXPECT_TRUE(popup.sequence[0]->ActiveSelf());
  EXPECT_FALSE(popup.sequence[1]->ActiveSelf());
  harness.StepSeconds(2.3);  // the last step shows at 2.5 s, the sequence ends at 3 s
  EXPECT_TRUE(popup.sequence[3]->ActiveSelf());
  EXPECT_EQ(UIPopupManager::Require().Find<UIPromotePopup>(), nullptr);
  harness.StepSeconds(0.5);
  UIPromotePopup* promotion = UIPopupManager::Require().Find<UIPromotePopup>();
  ASSERT_NE(promotion, nullptr);
  // The player had been at this tier before: no unlocked cards.
  EXPECT_FALSE(Active(promotion->hasUnlockedCardStateObj));
  EXPECT_EQ(promotion->unlockedCardList->Count(), 0u);
  EXPECT_EQ(popup.RevealTween(), 0);
}

TEST_F(ResultPopupsTest, RankedResultWithoutATierRiseOpensNoPromotion) {
  UIBattleResultPopup::Show(Result(true, 3, 3), true);
  // 4 s is well past the 3 s of the reveal, so a promotion would have opened by now.
  harness.StepSeconds(4.0);
  EXPECT_EQ(UIPopupManager::Require().Find<UIPromotePopup>(), nullptr);
}

TEST_F(ResultPopupsTest, PromotionShowsTheHeroesThatANewHighestTierUnlocks) {
  UIPromotePopup& popup = UIPromotePopup::Show(3, true);
  EXPECT_EQ(popup.tierText->GetText(), LocalizationUtils::MakeLeagueTierName(3));
  EXPECT_TRUE(Active(popup.hasUnlockedCardStateObj));
  ASSERT_EQ(popup.unlockedCardList->Count(), 1u);
  const Core::Card shown = popup.unlockedCardList->Items()[0]->Source();
  // The card stands for a hero that is unlocked and not owned, so it carries its type alone, with
  // empty ids and zeros.
  EXPECT_EQ(shown, (Core::Card{{}, {}, Dragon, 0, 0}));

  // The same popup is filled again. Tier 2 unlocks no hero here, so the state set for tier 3 must
  // be taken back.
  UIPromotePopup::Show(2, true);
  EXPECT_FALSE(Active(popup.hasUnlockedCardStateObj));
}

TEST_F(ResultPopupsTest, CoopResultWithoutStatisticsShowsEmptyGauges) {
  Protocol::GetBattleResultRes result = Result(true, 0, 0);
  result.set_type("Coop");
  result.set_newrank(3);
  result.set_newlp(12345);
  result.set_wave(6);
  result.set_score(12345);
  result.set_newhighscore(true);
  UICoopBattleResultPopup& popup = UICoopBattleResultPopup::Show(result);
  EXPECT_EQ(popup.rankText->GetText(), ResultTexts::CoopRank(3, 12345));
  EXPECT_EQ(popup.recordText->GetText(), ResultTexts::CoopRecord(6, 12345));
  EXPECT_TRUE(Active(popup.newRecordObj));
  EXPECT_EQ(popup.rewardList->Count(), 1u);
  // The answer holds no statistics for either player. The gauges must come out at exactly 0; a NaN
  // from dividing by an empty total would fail these comparisons.
  for (const auto* row : {&popup.player1, &popup.player2}) {
    EXPECT_EQ(row->attackText->GetText(), "0");
    EXPECT_FLOAT_EQ(row->attackGauge->FillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(row->healGauge->FillAmount(), 0.0f);
  }
  EXPECT_EQ(opened.back(), "popup-win");
}

TEST_F(ResultPopupsTest, CustomResultShowsWinOrLoseAndConfirmCloses) {
  UICustomBattleResultPopup& popup = UICustomBattleResultPopup::Show(false);
  EXPECT_FALSE(Active(popup.winStateObj));
  EXPECT_TRUE(Active(popup.loseStateObj));
  EXPECT_EQ(opened.back(), "popup-lose");
  popup.OnClickConfirm();  // no view manager here: only the close
  EXPECT_TRUE(popup.IsClosed());
}

TEST_F(ResultPopupsTest, AnEmptyRewardOpensNoPopup) {
  // A new card alone is not enough: with an empty reward list Show returns null and the hero popup
  // is not opened either.
  EXPECT_EQ(UIRewardPopup::Show(RewardCategory::Normal, {}, {Owned("n", Knight)}), nullptr);
  EXPECT_EQ(UIPopupManager::Require().Find<UIRewardPopup>(), nullptr);
  EXPECT_TRUE(newHeroes.empty());
}

TEST_F(ResultPopupsTest, RewardItemsShowTheirOwnAmountColoursAndEffects) {
  // The point of 999 is a decoy: a card row shows its cardExp, here 3, while the gold row shows
  // its point.
  Core::GameResource card = Resource(GameResourceCategory::Card, 999, Giant, 3);
  card.tag = static_cast<int>(Core::GameResourceTag::Exchanged);
  UIRewardPopup* popup =
      UIRewardPopup::Show(RewardCategory::Premium, {Resource(GameResourceCategory::Gold, 1500), card}, {});
  ASSERT_NE(popup, nullptr);
  const std::vector<UIRewardListItem*> items = popup->rewardList->Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(ShownAmount(*items[0]), "1500");
  EXPECT_EQ(ShownAmount(*items[1]), "3");  // copies, never the point

  // The gold row takes its background from the reward category, the card row from the palette of
  // its card tier.
  const RewardColorPalette::Data premium = popup->colorPalette->Find(RewardCategory::Premium);
  EXPECT_EQ(items[0]->bgImage->First(), eng::Color(premium.bg1.r, premium.bg1.g, premium.bg1.b, premium.bg1.a));
  const CardColorPalette::Data tier3 = items[1]->cardColorPalette->Find(3);
  EXPECT_EQ(items[1]->bgImage->First(), eng::Color(tier3.bgTop.r, tier3.bgTop.g, tier3.bgTop.b, tier3.bgTop.a));
  for (const UIRewardListItem* item : items) EXPECT_EQ(item->FxCount(), 1u);
  EXPECT_EQ(fxPool.spawned, (std::vector<std::string>(2, FxTable::Require().premiumSeasonReward.Name())));
  EXPECT_TRUE(Active(popup->hasExchangedStateObj));

  // Filling the same popup again replaces both rows by one and clears the exchanged mark, which
  // only the tagged card had set.
  UIRewardPopup::Show(RewardCategory::Normal, {Resource(GameResourceCategory::Crystal, 5)}, {});
  EXPECT_EQ(popup->rewardList->Count(), 1u);
  EXPECT_FALSE(Active(popup->hasExchangedStateObj));
}

TEST_F(ResultPopupsTest, NewCardsOpenOneNewHeroPopupAfterAnother) {
  UIRewardPopup::Show(RewardCategory::Normal, {Resource(GameResourceCategory::Gold, 10)},
                      {Owned("a", Knight), Owned("b", Giant)});
  EXPECT_EQ(newHeroes, (std::vector<int>{Knight}));
  // Closing opens the next hero at once: no frame runs between this call and the check after it.
  UIPopupManager::Require().Find<FakeNewHeroPopup>()->Close();
  EXPECT_EQ(newHeroes, (std::vector<int>{Knight, Giant}));
  // Gives the closed first popup time to go, so that the lookup by type returns the second.
  harness.Step(2);
  FakeNewHeroPopup* second = UIPopupManager::Require().Find<FakeNewHeroPopup>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->type, Giant);
  second->Close();
  EXPECT_EQ(newHeroes.size(), 2u);
}

TEST_F(ResultPopupsTest, TheAppsGameUiOpensThePopupsOnceInstalled) {
  // Fills the openers through which the calls on AppGameUi reach the popups; the fixture's
  // destructor empties them again.
  ResultScreens::Install();
  AppGameUi appUi;
  appUi.ShowCustomBattleResult(true);
  appUi.ShowRewardPopup(RewardCategory::Normal, {Resource(GameResourceCategory::Coin, 3)}, {});
  appUi.ShowBattleResult(Result(false, 1, 1), false);
  appUi.ShowCoopBattleResult(Result(false, 1, 1));
  EXPECT_NE(UIPopupManager::Require().Find<UICustomBattleResultPopup>(), nullptr);
  EXPECT_NE(UIPopupManager::Require().Find<UIRewardPopup>(), nullptr);
  EXPECT_NE(UIPopupManager::Require().Find<UIBattleResultPopup>(), nullptr);
  EXPECT_NE(UIPopupManager::Require().Find<UICoopBattleResultPopup>(), nullptr);
}

}  // namespace
