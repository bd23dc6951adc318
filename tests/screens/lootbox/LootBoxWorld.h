#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/widgets/UIFxPool.h"
#include "foundation/balance/BalanceData.h"
#include "foundation/presentation/PresentationTables.h"
#include "platform/engine/Lifetime.h"
#include "platform/ui/UIBuilder.h"
#include "screens/lootbox/LootBoxScreens.h"
#include "screens/results/ResultLinks.h"
#include "screens/modes/ModesWorld.h"
#include "screens/shop/MessagePopupAnswer.h"

// Effects handed out, by template name.
class RecordingFxPool final : public UIFxPool {
 public:
  std::vector<std::string> spawned;
  eng::GameObject* Spawn(const TemplateRef& fx, eng::Vector3) override {
    spawned.push_back(fx.Name());
    return &eng::GameObject::Create(fx.Name());
  }
  void Return(eng::GameObject& instance) override { eng::Object::Destroy(instance); }
};

// The mode popups' headless scene with the loot-box popups: five heroes over the four tiers (the
// tier-4 one unlocked from league tier 3, one hidden), a normal box of 100 and a premium box of
// 2,500, five normal and two premium advertisements a day of which the player has watched five
// and one, and a player who owns the Knight only.
class LootBoxWorld : public ModesWorld {
 protected:
  static constexpr int Knight = 101;  // tier 1, owned
  static constexpr int Archer = 201;  // tier 2
  static constexpr int Rogue = 202;   // tier 2
  static constexpr int Giant = 301;   // tier 3
  static constexpr int Dragon = 401;  // tier 4, unlocked from league tier 3
  static constexpr int Ghost = 402;   // tier 4, hidden

  LootBoxWorld() {
    UIFxPool::Install(fxPool, fxPoolLife.Token());
    BalanceData& data = *world.balance;
    data.cards = SharedList<CardData>({Hero(Knight, "Knight", 1), Hero(Archer, "Archer", 2), Hero(Rogue, "Rogue", 2),
                                       Hero(Giant, "Giant", 3), Hero(Dragon, "Dragon", 4, 3),
                                       Hero(Ghost, "Ghost", 4, 0, true)});
    LootBoxData normal;
    normal.category = LootBoxCategory::Normal;
    normal.price = 100;
    normal.goldMin = 80;
    normal.goldMax = 150;
    normal.heroes = SharedList<LootBoxHeroRewardData>({{100, 1, 4, 6}, {40, 2, 1, 2}, {2, 4, 1, 1}});
    LootBoxData premium;
    premium.category = LootBoxCategory::Premium;
    premium.priceType = PriceType::Crystal;
    premium.price = 2500;
    data.lootBoxes = SharedList<LootBoxData>({normal, premium});
    data.ad.dailyNormalLootBoxViewCount = 5;
    data.ad.dailyPremiumLootBoxViewCount = 2;
    data.ad.normalLootBoxUnitIds = {{AdPlatform::IOS, "normal-ios"}, {AdPlatform::Android, "normal-android"}};
    data.ad.premiumLootBoxUnitIds = {{AdPlatform::Android, "premium-android"}};
    world.LoadBalance();
    PresentationTables::Register();

    session().SetNormalLootBoxAdViewCount(5);
    session().SetPremiumLootBoxAdViewCount(1);
    session().UpdateCards({Core::Card{"c-knight", "u1", Knight, 2, 7}});

    LootBoxScreens::RegisterTemplates();
    harness().Step();
  }

  ~LootBoxWorld() override {
    ResultLinks::Reset();
    AppGameUi::ResultOpeners() = {};
    UIFxPool::Uninstall();
  }

  static CardData Hero(int type, std::string key, int tier, int unlockTier = 0, bool hidden = false) {
    CardData card;
    card.type = type;
    card.key = std::move(key);
    card.category = CardCategory::Hero;
    card.tier = tier;
    card.cost = tier + 1;
    card.unlockTier = unlockTier;
    card.hidden = hidden;
    return card;
  }
  static Core::GameResource CardReward(int type, int exp) {
    Core::GameResource reward;
    reward.category = GameResourceCategory::Card;
    reward.cardType = type;
    reward.cardExp = exp;
    return reward;
  }
  static Core::GameResource Gold(int point) {
    Core::GameResource reward;
    reward.category = GameResourceCategory::Gold;
    reward.point = point;
    return reward;
  }

  std::vector<std::string> SentNames() const {
    std::vector<std::string> names;
    for (const auto& request : sent) names.push_back(NameOf(*request));
    return names;
  }
  // The kinds of the loot boxes asked for, in order.
  std::vector<Protocol::LootBox> SentKinds() const {
    std::vector<Protocol::LootBox> kinds;
    for (const auto& request : sent) {
      if (NameOf(*request) == "OpenLootBoxReq") kinds.push_back(MessageOf<Protocol::OpenLootBoxReq>(*request).type());
    }
    return kinds;
  }
  // Answers the open yes/no popup; false when none is open.
  bool AnswerYesNo(UIMessagePopup::Result result) { return AnswerMessagePopup(harness(), result); }
  static std::string YesNoText() {
    const UIMessagePopup* popup = Open<UIMessagePopup>();
    return popup && popup->msgText ? popup->msgText->GetText() : std::string();
  }

  RecordingFxPool fxPool;
  eng::LifetimeSource fxPoolLife;
};
