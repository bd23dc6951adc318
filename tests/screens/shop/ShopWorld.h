#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/hud/HudLinks.h"
#include "foundation/balance/BalanceData.h"
#include "foundation/presentation/PresentationTables.h"
#include "platform/sdk/FakeAuthService.h"
#include "platform/ui/UIBuilder.h"
#include "screens/modes/ModesWorld.h"
#include "screens/shop/MessagePopupAnswer.h"
#include "screens/shop/ShopScreens.h"
#include "screens/shop/ShopView.h"

// The mode popups' headless scene with the shop view on a canvas of its own: a catalogue of two
// gold, two crystal and two event products (one bought up) and a pass that no page lists; a
// special shop of 3 refreshes for 20 crystal each, of which the player used 1, and 2 advertisement
// refreshes a day, of which the player used 2; a signed-in player.
class ShopWorld : public ModesWorld {
 protected:
  static constexpr int Knight = 101;  // tier 1
  static constexpr int Dragon = 401;  // tier 4

  ShopWorld() {
    BalanceData& data = *world.balance;
    data.cards = SharedList<CardData>({Card(Knight, "Knight", 1), Card(Dragon, "Dragon", 4)});
    data.shop.products = SharedList<ShopProductData>({
        Product(ShopProductCategory::Gold, "gold_small", 12500, 1000),
        Product(ShopProductCategory::Crystal, "crystal_small", 1200, 1200, 30),
        Product(ShopProductCategory::Event, "starter", 3300, 200, 0, 1),
        Product(ShopProductCategory::BattlePass, "pass", 11000, 0),
        Product(ShopProductCategory::Gold, "gold_large", 600, 24000),
        Product(ShopProductCategory::Crystal, "crystal_large", 11000, 700),
        Product(ShopProductCategory::Event, "deal", 500, 2000, 0, 3),
    });
    data.shop.specialShopMaxRefreshCount = 3;
    data.shop.specialShopRefreshCost = 1500;
    data.ad.dailySpecialShopViewCount = 2;
    data.ad.specialShopUnitIds = {{AdPlatform::IOS, "special-ios"}, {AdPlatform::Android, "special-android"}};
    world.LoadBalance();
    PresentationTables::Register();

    session().SetSpecialShopRefreshCount(1);
    session().SetSpecialShopRefreshAdViewCount(2);
    session().UpdateShopProduct({"u1", "starter", 1});
    auth->SetCurrentUser(sdk::AuthUser{"u1", "", true, {}});

    HudLinks::ShopTab()->SetValue(0);
    ShopScreens::RegisterTemplates();
    view = &ShopView::Create(canvas.GetTransform());
    view->Initialize();
    // On screen, where taps reach it, rather than parked below as the view manager leaves it.
    view->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    harness().Step();
  }

  static CardData Card(int type, std::string key, int tier) {
    CardData card;
    card.type = type;
    card.key = std::move(key);
    card.category = CardCategory::Hero;
    card.tier = tier;
    return card;
  }
  static ShopProductData Product(ShopProductCategory category, std::string id, int price, int amount, int bonus = 0,
                                 int stock = 0) {
    ShopProductData product;
    product.category = category;
    product.id = std::move(id);
    product.icon = "icon_" + product.id;
    product.priceType = category == ShopProductCategory::Gold ? PriceType::Crystal : PriceType::IAP;
    product.price = price;
    product.bonus = bonus;
    product.stock = stock;
    Core::GameResource resource;
    resource.category = category == ShopProductCategory::Gold ? GameResourceCategory::Gold : GameResourceCategory::Crystal;
    resource.point = amount;
    if (amount > 0) product.resources = SharedList<Core::GameResource>({resource});
    return product;
  }
  static Protocol::SpecialShopProduct Offer(const std::string& id, int type, int amount, int cost, int stock) {
    Protocol::SpecialShopProduct offer;
    offer.set_id(id);
    offer.set_type(type);
    offer.set_amount(amount);
    offer.set_cost(cost);
    offer.set_stock(stock);
    return offer;
  }

  // Shows the view and selects a page, as the player's tap on its tab does.
  void ShowPage(ShopViewTab page) {
    view->Show();
    HudLinks::ShopTab()->SetValueAndForceNotify(static_cast<int>(page));
    harness().Step();
  }
  template <class Page>
  Page& PageOf() const {
    return *view->GetGameObject().GetComponentInChildren<Page>(true);
  }

  std::vector<std::string> SentNames() const {
    std::vector<std::string> names;
    for (const auto& request : sent) names.push_back(NameOf(*request));
    return names;
  }
  bool AnswerYesNo(UIMessagePopup::Result result) { return AnswerMessagePopup(harness(), result); }

  std::shared_ptr<sdk::FakeAuthService> auth = std::make_shared<sdk::FakeAuthService>();
  sdk::ScopedService<sdk::AuthService> installAuth{auth};
  eng::Canvas& canvas = eng::UIBuilder::CreateCanvas("Views");
  ShopView* view = nullptr;
};
