/*
 * Checks the shop view from the listing of products to the requests a purchase sends, with each
 * server answer given by hand. Catalogue pages draw from the balance data and the session's
 * purchase counts, whereas the special page requests its offers when shown and then follows server
 * answers, product events and a timer of its own. Buying is a two-step exchange in which the
 * purchase request waits for a passed verification. Tests compare the complete list of sent
 * requests, so they clear `sent` after each exchange they have finished with. A page has to be
 * shown, and the special page also answered, before its items can be used.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "foundation/events/EventBus.h"
#include "foundation/localization/LocalizationUtils.h"
#include "app/views/ViewManager.h"
#include "net/Session.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/SceneManager.h"
#include "screens/shop/ShopViewTab.h"
#include "screens/shop/ShopWorld.h"
#include "screens/shop/UIEventShopProductDetailPopup.h"
#include "screens/shop/UIShopCataloguePages.h"
#include "screens/shop/UIShopViewContextSpecial.h"

namespace {

using Strings = std::vector<std::string>;
using TextQueue = std::deque<std::string>;

// Works for lists whose items have a source with an `id`. The order is kept, so comparing the
// result also checks the order on screen.
template <class List>
Strings Ids(const List& list) {
  Strings ids;
  for (const auto* item : list.Items()) ids.push_back(item->Source().id);
  return ids;
}

TEST_F(ShopWorld, CataloguePagesListTheirCategoryInCatalogueOrderWithTheirAmountsAndPrices) {
  ShowPage(ShopViewTab::Gold);
  const UIGoldShopProductList& golds = *PageOf<UIShopViewContextGold>().productList;
  ASSERT_EQ(Ids(golds), (Strings{"gold_small", "gold_large"}));
  EXPECT_EQ(golds.Items()[0]->amountText->GetText(), "1,000");
  EXPECT_EQ(golds.Items()[0]->costText->GetText(), "12,500");
  EXPECT_EQ(golds.Items()[1]->amountText->GetText(), "24,000");
  EXPECT_FALSE(PageOf<UIShopViewContextEvent>().GetGameObject().ActiveSelf()) << "one page at a time";

  ShowPage(ShopViewTab::Crystal);
  const UICrystalShopProductList& crystals = *PageOf<UIShopViewContextCrystal>().productList;
  ASSERT_EQ(Ids(crystals), (Strings{"crystal_small", "crystal_large"}));
  EXPECT_EQ(crystals.Items()[0]->amountText->GetText(), "1200") << "crystal amounts have no group separators";
  // The first product has a bonus of 30 and shows the badge with it; the second has its badge
  // hidden.
  EXPECT_TRUE(crystals.Items()[0]->bonusObj->ActiveSelf());
  EXPECT_EQ(crystals.Items()[0]->bonusText->GetText(), Localization::Current().GetFormat("CONTEXT_SHOP_PRODUCT_BONUS_AMOUNT", 30));
  EXPECT_FALSE(crystals.Items()[1]->bonusObj->ActiveSelf());

  ShowPage(ShopViewTab::Event);
  const UIEventShopProductList& events = *PageOf<UIShopViewContextEvent>().productList;
  ASSERT_EQ(Ids(events), (Strings{"starter", "deal"}));
  EXPECT_TRUE(events.Items()[0]->soldOutStateObj->ActiveSelf()) << "bought as often as its stock allows";
  EXPECT_FALSE(events.Items()[1]->soldOutStateObj->ActiveSelf());
  EXPECT_EQ(events.Items()[1]->nameText->GetText(), "-") << "no display name for this id";
  EXPECT_EQ(events.Items()[1]->priceText->GetText(), Localization::Current().GetFormat("CONTEXT_SHOP_PRICE_IAP", 500));
  EXPECT_FALSE(events.Items()[1]->expireTimeText->GetGameObject().ActiveSelf());

  // Bought up while shown.
  session().UpdateShopProduct({"u1", "deal", 3});
  // The session now counts 3 purchases of "deal", whose stock is 3, so none are left. The item
  // must follow the session at once, as no frame runs in between.
  EXPECT_TRUE(events.Items()[1]->soldOutStateObj->ActiveSelf());
}

TEST_F(ShopWorld, ACategoryWithoutProductsShowsTheEmptyState) {
  // The catalogue is replaced by a single gold product before the page is shown, which leaves the
  // crystal category with nothing to list.
  world.balance->shop.products = SharedList<ShopProductData>({Product(ShopProductCategory::Gold, "gold", 10, 100)});
  world.LoadBalance();
  ShowPage(ShopViewTab::Crystal);
  const UICrystalShopProductList& crystals = *PageOf<UIShopViewContextCrystal>().productList;
  EXPECT_EQ(crystals.Count(), 0u);
  EXPECT_TRUE(crystals.emptyStateObj->ActiveSelf());
}

TEST_F(ShopWorld, BuyingVerifiesFirstAndPurchasesOnlyAfterAPassedVerification) {
  struct Case {
    const char* name;
    // Looks the item up on each call instead of holding a pointer to it, since the case is built
    // before its page is shown.
    std::function<void()> tapBuy;
    std::string verify, purchase, productId;
  };
  ShowPage(ShopViewTab::Special);
  Protocol::GetSpecialShopProductListRes list;
  *list.add_products() = Offer("offer-1", Knight, 3, 900, 2);
  // Showing the special page has already sent the list request. It must be answered here, or there
  // would be no offer to tap.
  Answer(*sent.at(0), list);
  sent.clear();
  // The special case comes first because its page is the one on screen; the gold case changes the
  // tab inside its own tap.
  const Case cases[] = {
      {"special",
       [this] { PageOf<UIShopViewContextSpecial>().productList->Items()[0]->OnClickBuy(); },
       "VerifySpecialShopProductReq", "PurchaseSpecialShopProductReq", "offer-1"},
      {"gold",
       [this] {
         // Runs for both taps of the case, so the second time it sets the tab that is already
         // selected.
         HudLinks::ShopTab()->SetValueAndForceNotify(static_cast<int>(ShopViewTab::Gold));
         PageOf<UIShopViewContextGold>().productList->Items()[1]->OnClickBuy();
       },
       "VerifyShopProductReq", "PurchaseShopProductReq", "gold_large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.tapBuy();
    ASSERT_EQ(SentNames(), Strings{c.verify});
    // The first round stops at a refusal: the list of requests must not grow, and the reason
    // appears as a toast.
    Refuse(*sent[0], Protocol::ShopProductStockNotEnough);
    EXPECT_EQ(SentNames(), Strings{c.verify}) << "a refused verification buys nothing";
    EXPECT_EQ(Toasts().back(), Text("ERROR_ShopProductStockNotEnough"));
    sent.clear();

    // The same item is tapped again, so a refusal must not leave buying blocked.
    c.tapBuy();
    ASSERT_EQ(SentNames(), Strings{c.verify});
    // Both cases are read as the same message type, although the special one is sent under a
    // request name of its own.
    EXPECT_EQ(MessageOf<Protocol::VerifyShopProductReq>(*sent[0]).productid(), c.productId);
    Answer(*sent[0], Protocol::VerifyShopProductRes());
    ASSERT_EQ(SentNames(), (Strings{c.verify, c.purchase}));
    // The two purchase messages are different types, so the request name decides which one to
    // parse. Only the catalogue purchase has its receipt checked.
    if (c.purchase == "PurchaseShopProductReq") {
      const auto purchase = MessageOf<Protocol::PurchaseShopProductReq>(*sent[1]);
      EXPECT_EQ(purchase.productid(), c.productId);
      EXPECT_EQ(purchase.receipt(), "");
    } else {
      EXPECT_EQ(MessageOf<Protocol::PurchaseSpecialShopProductReq>(*sent[1]).productid(), c.productId);
    }
    // The purchase itself stays unanswered; clearing the list lets the next case find its
    // verification at index 0.
    sent.clear();
  }
}

TEST_F(ShopWorld, AnEventProductOpensItsDetailsUnlessItIsSoldOut) {
  ShowPage(ShopViewTab::Event);
  const UIEventShopProductList& events = *PageOf<UIShopViewContextEvent>().productList;
  // Taps the item's button instead of calling a handler, so the button's wiring is tested as well.
  // This first product is sold out and must give a toast, not a popup.
  Tap(events.Items()[0]->GetGameObject().GetComponentInChildren<eng::Button>()->GetGameObject());
  EXPECT_EQ(Open<UIEventShopProductDetailPopup>(), nullptr);
  EXPECT_EQ(Toasts().back(), Text("ERROR_ShopProductStockNotEnough"));

  // One purchase out of a stock of 3 leaves 2, which is the "2, 3" in the stock text below.
  session().UpdateShopProduct({"u1", "deal", 1});
  Tap(events.Items()[1]->GetGameObject().GetComponentInChildren<eng::Button>()->GetGameObject());
  const UIEventShopProductDetailPopup* detail = Open<UIEventShopProductDetailPopup>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->productNameText->GetText(), "deal") << "the id stands in for a missing display name";
  EXPECT_EQ(detail->productDescText->GetText(), "-");
  EXPECT_EQ(detail->stockText->GetText(), Localization::Current().GetFormat("CONTEXT_PURCHASE_COUNT", 2, 3));
  ASSERT_EQ(detail->rewardList->Count(), 1u);
  EXPECT_EQ(detail->rewardList->Items()[0]->Source().point, 2000);
  EXPECT_TRUE(sent.empty()) << "event products are not bought here";
}

// Adds shortcuts for the special page and an opening step that plays the server's part. Both
// accessors return const references, so tests call the page's click handlers through PageOf.
class SpecialShopTest : public ShopWorld {
 protected:
  const UIShopViewContextSpecial& page() const { return PageOf<UIShopViewContextSpecial>(); }
  const UISpecialShopProductList& list() const { return *page().productList; }
  // Offers keep their id in `_id` and not in `id`, so the general Ids helper does not fit them.
  static Strings Offers(const UISpecialShopProductList& list) {
    Strings ids;
    for (const auto* item : list.Items()) ids.push_back(item->Source()._id);
    return ids;
  }
  std::string Refreshes(int left, int of) const {
    return Localization::Current().GetFormat("CONTEXT_SPECIAL_SHOP_REFRESH", left, of);
  }
  // Opens the page and answers its list request.
  void OpenWith(std::int64_t lastReset, int refreshCount, int adViewCount,
                const std::vector<Protocol::SpecialShopProduct>& offers) {
    ShowPage(ShopViewTab::Special);
    // The complete list is compared, so the test must not have sent anything before this. A
    // failure leaves only the helper and the test runs on.
    ASSERT_EQ(SentNames(), Strings{"GetSpecialShopProductListReq"});
    Protocol::GetSpecialShopProductListRes answer;
    answer.set_lastresettime(lastReset);
    answer.set_refreshcount(refreshCount);
    answer.set_adviewcount(adViewCount);
    for (const auto& offer : offers) *answer.add_products() = offer;
    Answer(*sent[0], answer);
    // The opening request is removed, so an empty `sent` later means that the test's own actions
    // asked for nothing.
    sent.clear();
  }
};

TEST_F(SpecialShopTest, TheServersOffersAreShownInItsOrderWithTheRefreshesLeftUnclamped) {
  const std::int64_t lastReset = session().GetCurrentServerTick() - 3600 * 1000;
  // Four refreshes used of 3 give -1, and one advertisement view used of 2 leaves 1. Offer "a" has
  // no stock and must show as sold out. Type 999 is not in the balance data, yet its offer must
  // still be listed.
  OpenWith(lastReset, 4, 1, {Offer("b", Dragon, 1, 12000, 1), Offer("a", Knight, 30, 900, 0), Offer("x", 999, 1, 1, 1)});
  EXPECT_EQ(Offers(list()), (Strings{"b", "a", "x"}));
  EXPECT_EQ(page().specialShopRefreshCostText->GetText(), "1,500");
  EXPECT_EQ(page().specialShopRefreshCountText->GetText(), Refreshes(-1, 3)) << "more used than allowed";
  EXPECT_EQ(page().remainedSpecialShopAdViewCountText->GetText(), Refreshes(1, 2));
  // The reset label is drawn by a one-second timer, so more than a second has to pass before it is
  // read.
  harness().StepSeconds(1.1);
  EXPECT_EQ(page().specialShopNextResetTimeText->GetText(),
            LocalizationUtils::MakeRefreshTime(lastReset + UIShopViewContextSpecial::ResetPeriodMs));

  const auto items = list().Items();
  EXPECT_EQ(items[0]->cardText->GetText(), LocalizationUtils::MakeCardName(Dragon));
  EXPECT_EQ(items[0]->costText->GetText(), "12,000");
  EXPECT_EQ(items[1]->amountText->GetText(), "30");
  EXPECT_EQ(items[0]->stockText->GetText(),
            Localization::Current().GetFormat("CONTEXT_SPECIAL_SHOP_PRODUCT_PURCHASES_AVAILABLE", 1));
  EXPECT_FALSE(items[0]->soldOutStateObj->ActiveSelf());
  EXPECT_TRUE(items[1]->soldOutStateObj->ActiveSelf());
  EXPECT_FALSE(eng::Tweens::IsTweening(items[1]->soldOutStateObj->GetTransform())) << "bound sold out: no punch";

  // The expected colours are looked up in the item's own palette, so the test checks that the
  // entry is applied and not which colours it holds.
  const CardColorPalette::Data dragon = items[0]->colorPalette->Find(4);
  EXPECT_EQ(items[0]->bgImage->First(), eng::Color(dragon.bgTop.r, dragon.bgTop.g, dragon.bgTop.b, dragon.bgTop.a));
  EXPECT_EQ(items[0]->bgImage->Second(),
            eng::Color(dragon.bgBottom.r, dragon.bgBottom.g, dragon.bgBottom.b, dragon.bgBottom.a));
  // With no card data to pick a palette entry, both gradient colours become fully transparent
  // black.
  EXPECT_EQ(items[2]->bgImage->First(), eng::Color(0.0f, 0.0f, 0.0f, 0.0f)) << "a card the balance data lacks";
  EXPECT_EQ(items[2]->bgImage->Second(), eng::Color(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(SpecialShopTest, AnOfferBoughtUpSoldOutWithAPunchAndOthersIgnoreTheChange) {
  OpenWith(0, 0, 0, {Offer("a", Knight, 3, 900, 1), Offer("b", Dragon, 1, 100, 2)});
  // The same offer as "a" with its stock down from 1 to 0; the event carries the whole product and
  // not just the new stock.
  Core::SpecialShopProduct bought{"a", "u1", Knight, 3, 900, 0};
  EventBus::Instance().specialShopProductChanged.Raise(bought);
  const auto items = list().Items();
  EXPECT_EQ(items[0]->Source(), bought);
  EXPECT_TRUE(items[0]->soldOutStateObj->ActiveSelf());
  // The punch belongs to the change from available to sold out. An offer that is already sold out
  // when bound shows the same state without it.
  EXPECT_TRUE(eng::Tweens::IsTweening(items[0]->soldOutStateObj->GetTransform()));
  // "b" hears the same event but has another id, so it keeps its own stock of 2.
  EXPECT_EQ(items[1]->Source().stock, 2);
  EXPECT_FALSE(items[1]->soldOutStateObj->ActiveSelf());
}

TEST_F(SpecialShopTest, TheNextResetLabelCountsDownEverySecondAndStopsAtZeroWithoutAskingAgain) {
  const std::int64_t now = session().GetCurrentServerTick();
  // The next reset is the last one plus the period, so this places it 5000 ms ahead of `now`.
  OpenWith(now - UIShopViewContextSpecial::ResetPeriodMs + 5000, 0, 0, {});
  const std::string start = page().specialShopNextResetTimeText->GetText();
  // Moves the next reset to 60 seconds before `now`. The label must then read 0 seconds and not a
  // negative time.
  session().SetLastSpecialShopResetTime(now - UIShopViewContextSpecial::ResetPeriodMs - 60'000);
  EXPECT_EQ(page().specialShopNextResetTimeText->GetText(), start) << "redrawn by the timer, not at once";
  harness().StepSeconds(1.1);
  EXPECT_EQ(page().specialShopNextResetTimeText->GetText(), Localization::Current().GetFormat("REFRESH_TIME_SEC", 0));
  EXPECT_TRUE(sent.empty()) << "the timer does not re-request the list";
}

TEST_F(SpecialShopTest, RefreshingAsksFirstAndShowsTheNewOffers) {
  OpenWith(0, 1, 0, {Offer("a", Knight, 3, 900, 1)});
  PageOf<UIShopViewContextSpecial>().OnClickRefreshSpecialShop();
  EXPECT_EQ(Open<UIMessagePopup>()->msgText->GetText(), Text("CONTEXT_MESSAGE_POPUP_REFRESH_SPECIAL_SHOP"));
  ASSERT_TRUE(AnswerYesNo(UIMessagePopup::Result::No));
  // Answering No ends the matter in the popup: the server is not asked.
  EXPECT_TRUE(sent.empty());

  PageOf<UIShopViewContextSpecial>().OnClickRefreshSpecialShop();
  ASSERT_TRUE(AnswerYesNo(UIMessagePopup::Result::Yes));
  ASSERT_EQ(SentNames(), Strings{"RefreshSpecialShopReq"});
  Protocol::RefreshSpecialShopRes answer;
  answer.set_crystal(40);
  // Two refreshes used of 3 leave 1. The label follows the count in the answer, and the new offers
  // replace the old list entirely.
  answer.set_refreshcount(2);
  *answer.add_products() = Offer("c", Dragon, 1, 100, 1);
  Answer(*sent[0], answer);
  EXPECT_EQ(Offers(list()), Strings{"c"});
  EXPECT_EQ(page().specialShopRefreshCountText->GetText(), Refreshes(1, 3));
  EXPECT_EQ(Toasts().back(), Text("ALERTER_SPECIAL_SHOP_REFRESHED"));
}

TEST_F(SpecialShopTest, AnAdvertisementRefreshNeedsViewsLeftAndAnEarnedReward) {
  PlaceAdMob();
  // Both of the 2 allowed views are used up, so the click must end in a toast before any
  // advertisement is created.
  OpenWith(0, 0, 2, {Offer("a", Knight, 3, 900, 1)});
  PageOf<UIShopViewContextSpecial>().OnClickWatchAd();
  harness().Step(3);
  EXPECT_EQ(Toasts().back(), Text("ALERTER_NOT_ENOUGH_AD_VIEW_COUNT"));
  EXPECT_EQ(ads->AdCount(), 0u);

  // One view used leaves one, which gets past the limit and lets the outcome of the advertisement
  // decide.
  session().SetSpecialShopRefreshAdViewCount(1);
  // The advertisement closes without a reward. That must show an error and send nothing, so the
  // view is not reported to the server.
  ads->ScriptOutcome(sdk::AdOutcome::ClosedOnly);
  PageOf<UIShopViewContextSpecial>().OnClickWatchAd();
  harness().Step(3);
  EXPECT_EQ(ErrorShown(), Text("ERROR_AdWatchCanceled"));
  EXPECT_TRUE(sent.empty());
  Open<UIErrorMessagePopup>()->Close();
  // The error popup is closed and given its frames before the next attempt, so that one starts
  // with a clear screen.
  harness().Step(2);

  // No outcome is scripted this time and the reward is earned, so the request goes out.
  PageOf<UIShopViewContextSpecial>().OnClickWatchAd();
  harness().Step(3);
  // The count covers the cancelled advertisement and this one, so index 1 below is the second. The
  // attempt refused for lack of views added none.
  ASSERT_EQ(ads->AdCount(), 2u);
  EXPECT_EQ(ads->UnitId(1), "special-android");
  ASSERT_EQ(SentNames(), Strings{"WatchSpecialShopAd"});
  Protocol::WatchSpecialShopAdRes answer;
  answer.set_adviewcount(2);
  // Marks the two records as present in the answer, though both are empty.
  answer.mutable_dailyrecord();
  answer.mutable_totalrecord();
  *answer.add_products() = Offer("d", Knight, 5, 300, 1);
  Answer(*sent[0], answer);
  EXPECT_EQ(Offers(list()), Strings{"d"});
  EXPECT_EQ(page().remainedSpecialShopAdViewCountText->GetText(), Refreshes(0, 2));
}

TEST_F(ShopWorld, TheMainScenesPartPutsTheViewUnderTheViewManager) {
  ViewManager& manager = eng::UIBuilder::CreateCanvas("MainViews").GetGameObject().AddComponent<ViewManager>();
  // Build runs with the manager already in the scene and Initialize follows it, so the shop view
  // exists by the time the manager sets itself up.
  ShopScreens::Build();
  manager.Initialize();
  const View* shop = manager.FindView(ViewType::Shop);
  ASSERT_NE(shop, nullptr);
  EXPECT_NE(shop, view) << "its own view, under the manager";
}

TEST_F(ShopWorld, ShowingTheShopSignedOutSendsThePlayerBackToTheTitle) {
  int titleLoads = 0;
  // The title scene is replaced by a counter, so its loading can be observed without building it.
  eng::SceneManager::Register("bootstrap", [&titleLoads] { ++titleLoads; });
  // The identity is removed before Show, because showing the view is what triggers the signed-out
  // notice.
  auth->SetCurrentUser(std::nullopt);
  view->Show();
  UIMessagePopup* notice = Open<UIMessagePopup>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->msgText->GetText(), Localization::Current().GetFormat("ERROR_SIGNEDOUT", ""));
  notice->OnClickYes();
  // The return to the title follows the confirmation of the notice; the frames let it complete
  // before the count is read.
  harness().Step(2);
  EXPECT_EQ(titleLoads, 1);
}

}  // namespace
