/*
 * Checks when a badge's dot is lit and when a tutorial guide is shown. The badge tests set amounts
 * in the session, make a badge, and then tell apart the three moments that can change it: being
 * enabled, its own event, and a view change. To do so they let the session and the dot disagree
 * and see which moment brings them together again. The guide tests raise completion events and
 * read both the guide and the stored state.
 */
#include <gtest/gtest.h>

#include "HudWorld.h"
#include "app/hud/UIBadge.h"
#include "app/hud/UITutorialGuide.h"
#include "foundation/balance/BalanceData.h"
#include "foundation/balance/BalanceDataManager.h"
#include "platform/core/WorkerThread.h"
#include "platform/engine/DataAssets.h"
#include "platform/engine/MainThreadWorker.h"
#include "protocol.pb.h"

namespace {

// The two prices differ, so a badge that used the wrong box's price would miss its limit in the
// table below.
constexpr int NormalPrice = 100;
constexpr int PremiumPrice = 30;

// Balance data with one loot box of each category, and badges made on the fly.
class BadgeTest : public HudWorld {
 protected:
  // The order matters: the worker and the data source must be there before the load, and the join
  // and the step let the load finish before a test body runs.
  BadgeTest() {
    MainThreadWorker::Initialize();
    auto balance = std::make_shared<BalanceData>();
    LootBoxData normal;
    normal.category = LootBoxCategory::Normal;
    normal.price = NormalPrice;
    LootBoxData premium;
    premium.category = LootBoxCategory::Premium;
    premium.price = PremiumPrice;
    balance->lootBoxes = SharedList<LootBoxData>({normal, premium});
    eng::DataAssets::Register<BalanceDataManager>([balance] { return std::make_shared<BalanceDataManager>(balance); });
    BalanceDataManager::Require().Load();
    eng::WorkerThread::JoinAll();
    harness.Step();
  }
  // Waits for the worker threads, so that none is still running while the rest of the world is
  // torn down.
  ~BadgeTest() override { eng::WorkerThread::JoinAll(); }

  // Builds a badge whose fields are set before it first enables. With active false it stays off,
  // for tests that prepare the dot before enabling.
  UIBadge& MakeBadge(BadgeType type, bool active = true) {
    // Set up while inactive, as a template's badge is when it first enables.
    eng::RectTransform& holder = eng::UIBuilder::CreateRect("Badge", *canvas);
    holder.GetGameObject().SetActive(false);
    eng::RectTransform& dot = eng::UIBuilder::CreateRect("Dot", holder.GetTransform());
    dot.GetGameObject().SetActive(false);
    UIBadge& badge = holder.GetGameObject().AddComponent<UIBadge>();
    badge.dot = dot.GetGameObject();
    badge.type = type;
    holder.GetGameObject().SetActive(active);
    return badge;
  }
  // Reads the dot's own flag, so the answer does not depend on whether the badge around it is
  // active.
  static bool Lit(const UIBadge& badge) { return badge.dot->ActiveSelf(); }
  // Fills the session through the same Bind a login response goes through. The two bare mutable
  // calls matter: in protobuf they make the empty record messages present.
  static void Login() {
    Protocol::LoginRes login;
    auto& data = *login.mutable_logindata();
    data.mutable_user()->set_id("u1");
    data.mutable_user()->set_name("Player");
    data.mutable_totalrecord();
    data.mutable_dailyrecord();
    Session::Require().Bind(login);
  }
};

// Tries each limit from both sides where it counts: 99 coins are too few for one normal box and
// 100 enough, 900 too few for ten and 1000 enough, 299 crystals too few for ten premium boxes and
// 300 enough. A type without a rule, such as 99, stays dark whatever the amounts.
TEST_F(BadgeTest, LootBoxBadgesLightAtTheirPriceAndMailAtOneUnreadMail) {
  ASSERT_TRUE(BalanceDataManager::Require().IsLoaded());
  const struct {
    BadgeType type;
    int coin, crystal, mails;
    bool lit;
  } cases[] = {
      {BadgeType::CanOpenNormalLootBox1, NormalPrice - 1, 0, 0, false},
      {BadgeType::CanOpenNormalLootBox1, NormalPrice, 0, 0, true},
      {BadgeType::CanOpenNormalLootBox10, 9 * NormalPrice, 0, 0, false},
      {BadgeType::CanOpenNormalLootBox10, 10 * NormalPrice, 0, 0, true},
      {BadgeType::CanOpenNormalLootBox10, 0, 10 * NormalPrice, 0, false},  // coins buy normal boxes
      {BadgeType::CanOpenPremiumLootBox1, 0, PremiumPrice, 0, true},
      {BadgeType::CanOpenPremiumLootBox10, 0, 10 * PremiumPrice - 1, 0, false},
      {BadgeType::CanOpenPremiumLootBox10, 0, 10 * PremiumPrice, 0, true},
      {BadgeType::ExistsUnreadMail, 0, 0, 0, false},
      {BadgeType::ExistsUnreadMail, 0, 0, 1, true},
      {BadgeType::None, 1000000, 1000000, 5, false},
      {static_cast<BadgeType>(99), 1000000, 1000000, 5, false},
  };
  // Comes before any badge is made, because enabling evaluates a badge only once the session has
  // been filled from a login.
  Login();
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    SCOPED_TRACE(c.coin + c.crystal + c.mails);
    Session& session = Session::Require();
    // The amounts are set before this case's badge exists, so the first check sees the evaluation
    // on enabling and not the work of an event.
    session.SetCoin(c.coin);
    session.SetCrystal(c.crystal);
    session.SetUnreadMails(c.mails);
    UIBadge& badge = MakeBadge(c.type);
    EXPECT_EQ(Lit(badge), c.lit) << "on enabling after a login";
    // With the badge now listening, the setters back to zero must darken it through the events
    // they raise.
    session.SetCoin(0);
    session.SetCrystal(0);
    session.SetUnreadMails(0);
    EXPECT_FALSE(Lit(badge)) << "its own event darkens it";
  }
}

// Uses the silent reset to make lit dots out of date, then sees which of them each event corrects.
TEST_F(BadgeTest, EventsReevaluateOnlyTheirTypesAndAViewChangeEveryBadge) {
  Login();
  UIBadge& mail = MakeBadge(BadgeType::ExistsUnreadMail);
  UIBadge& coin = MakeBadge(BadgeType::CanOpenNormalLootBox1);
  Session::Require().SetUnreadMails(2);
  Session::Require().SetCoin(NormalPrice);
  ASSERT_TRUE(Lit(mail));
  ASSERT_TRUE(Lit(coin));

  Session::Require().Reset();  // empties the amounts and raises nothing
  // Raised by hand, because the reset did not. Both dots are out of date here, and just the coin
  // badge may notice.
  EventBus::Instance().coinChanged.Raise(0);
  EXPECT_TRUE(Lit(mail)) << "a coin change says nothing about mail";
  EXPECT_FALSE(Lit(coin));

  // Going to 0 and then 3 lights the mail dot by its own event. The reset after it empties the
  // mails silently, so the dot is out of date again for the view change.
  Session::Require().SetUnreadMails(0);
  Session::Require().SetUnreadMails(3);
  Session::Require().Reset();
  EXPECT_TRUE(Lit(mail));
  views->ChangeView(ViewType::Card, true);  // forced: the emptied session has no name
  EXPECT_FALSE(Lit(mail)) << "a view change re-evaluates every badge";
}

// Enabling before a login must not touch the dot, while a view change evaluates it even then.
TEST_F(BadgeTest, ABadgeEnabledBeforeTheFirstLoginKeepsItsStateUntilAnEventOrAViewChange) {
  Session::Require().Reset();  // not filled from a login; no coins
  UIBadge& badge = MakeBadge(BadgeType::CanOpenNormalLootBox1, false);
  // With no coins the right state is dark, so a dot that is still lit after enabling shows that no
  // evaluation took place.
  badge.dot->SetActive(true);  // as some earlier evaluation left it
  badge.GetGameObject().SetActive(true);
  EXPECT_TRUE(Lit(badge)) << "not bound yet: enabling leaves it as it was";
  views->ChangeView(ViewType::Card, true);  // forced: the emptied session has no name
  EXPECT_FALSE(Lit(badge)) << "a view change re-evaluates it, login or not";
}

// Completion is stored outside the fixture, so both tutorials are set back before and after each
// test. Otherwise one test's completion would hide the next one's guide.
class TutorialGuideTest : public HudWorld {
 protected:
  TutorialGuideTest() {
    for (const TutorialType type : {TutorialType::Dual, TutorialType::UseCard}) Tutorial::SetComplete(type, false);
  }
  ~TutorialGuideTest() override {
    for (const TutorialType type : {TutorialType::Dual, TutorialType::UseCard}) Tutorial::SetComplete(type, false);
  }

  // The holder is inactive while the component is added, so type and root are in place when the
  // guide first enables.
  UITutorialGuide& MakeGuide(TutorialType type) {
    eng::RectTransform& holder = eng::UIBuilder::CreateRect("Guide", *canvas);
    eng::RectTransform& root = eng::UIBuilder::CreateRect("Root", holder.GetTransform());
    holder.GetGameObject().SetActive(false);
    UITutorialGuide& guide = holder.GetGameObject().AddComponent<UITutorialGuide>();
    guide.type = type;
    guide.root = root.GetGameObject();
    holder.GetGameObject().SetActive(true);
    return guide;
  }
};

// Another tutorial's event leaves the guide alone; its own hides it and stores the completion.
TEST_F(TutorialGuideTest, ShownUntilItsOwnTutorialCompletesWhichIsStored) {
  UITutorialGuide& guide = MakeGuide(TutorialType::Dual);
  EXPECT_TRUE(guide.root->ActiveSelf());
  EventBus::Instance().tutorialCompleted.Raise(static_cast<int>(TutorialType::UseCard));
  EXPECT_TRUE(guide.root->ActiveSelf()) << "another tutorial";
  EXPECT_FALSE(Tutorial::IsCompleted(TutorialType::Dual));
  EventBus::Instance().tutorialCompleted.Raise(static_cast<int>(TutorialType::Dual));
  EXPECT_FALSE(guide.root->ActiveSelf());
  EXPECT_TRUE(Tutorial::IsCompleted(TutorialType::Dual));

  // A new guide has heard no event, so it can be hidden only by what was stored.
  EXPECT_FALSE(MakeGuide(TutorialType::Dual).root->ActiveSelf()) << "a completed tutorial shows no guide";
}

// The event comes while the guide is disabled. Its root keeps its own active flag, which a guide
// still listening would have cleared.
TEST_F(TutorialGuideTest, ADisabledGuideStopsListening) {
  UITutorialGuide& guide = MakeGuide(TutorialType::UseCard);
  guide.GetGameObject().SetActive(false);
  EventBus::Instance().tutorialCompleted.Raise(static_cast<int>(TutorialType::UseCard));
  EXPECT_TRUE(guide.root->ActiveSelf());
}

}  // namespace
